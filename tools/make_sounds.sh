#!/usr/bin/env bash
# Generates the game's sound clips into content/audio/ (mono, 22,050 Hz, Ogg Vorbis).
# Tones and noise come from sox, the spoken direction hints from espeak-ng. The clips are
# committed, so this only needs to run again when a sound is changed.
# Usage: tools/make_sounds.sh [OUTPUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-content/audio}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=22050
# Only errors are printed.
sox() { command sox -V1 "$@"; }
fmt=(-r "$rate" -c 1 -b 16)
# synth NAME SECONDS ARGS...: a mono clip of synthesised tones (several tones are mixed down).
synth() {
    local name=$1 len=$2
    shift 2
    sox -n "${fmt[@]}" "$work/$name.wav" synth "$len" "$@"
}
ogg() {  # ogg SRC.wav NAME [quality]: encode into the output folder
    sox "$1" -r "$rate" -c 1 -C "${3:-2}" "$out/$2.ogg"
}

# ---------------------------------------------------------------- background music
# Eight bars at 96 beats a minute (20 s) of I-V-vi-IV in C: a soft pad, a plucked bass on
# every beat, an arpeggio on eighths, and a kick/snare/hat beat. It loops seamlessly because
# every layer is exactly one bar long per chord and the tails are faded inside the bar.
beat=0.625
eighth=0.3125
bar=2.5
chords=("C3 E3 G3" "G2 B2 D3" "A2 C3 E3" "F2 A2 C3" "C3 E3 G3" "G2 B2 D3" "A2 C3 E3" "F2 A2 C3")
arps=("C5 E5 G5 E5 C5 E5 G5 C6" "B4 D5 G5 D5 B4 D5 G5 B5" "A4 C5 E5 C5 A4 C5 E5 A5" "A4 C5 F5 C5 A4 C5 F5 A5")
bars=()
for i in "${!chords[@]}"; do
    read -r r t f <<<"${chords[$i]}"
    # Pad: the triad an octave up, soft attack and release inside the bar.
    sox -n -r $rate -b 16 "$work/padm$i.wav" synth $bar triangle "$(echo "$r" | sed 's/2$/3/;s/3$/4/')" \
        triangle "$(echo "$t" | sed 's/2$/3/;s/3$/4/')" triangle "$(echo "$f" | sed 's/2$/3/;s/3$/4/')" \
        remix - fade q 0.3 $bar 0.4 gain -22
    # Bass: the root plucked on each beat.
    bassparts=()
    for b in 0 1 2 3; do
        sox -n -r $rate -c 1 -b 16 "$work/bass$i$b.wav" synth $beat pluck "$r" fade 0 $beat 0.2 gain -9
        bassparts+=("$work/bass$i$b.wav")
    done
    sox "${bassparts[@]}" "$work/bassbar$i.wav"
    # Arpeggio: chord tones on eighths.
    arpparts=()
    j=0
    for n in ${arps[$((i % 4))]}; do
        sox -n -r $rate -c 1 -b 16 "$work/arp$i$j.wav" synth $eighth pluck "$n" fade 0 $eighth 0.15 gain -17
        arpparts+=("$work/arp$i$j.wav")
        j=$((j + 1))
    done
    sox "${arpparts[@]}" "$work/arpbar$i.wav"
    sox -m "$work/padm$i.wav" "$work/bassbar$i.wav" "$work/arpbar$i.wav" "$work/harm$i.wav"
    bars+=("$work/harm$i.wav")
done
sox "${bars[@]}" "$work/harmony.wav"

# Drums: kick on 1 and 3, snare on 2 and 4, closed hat on every eighth.
sox -n "${fmt[@]}" "$work/kick.wav" synth 0.22 sine 120:45 fade 0 0.22 0.18 gain -4 pad 0 0.405
sox -n "${fmt[@]}" "$work/snare.wav" synth 0.16 noise lowpass 4500 highpass 250 fade 0 0.16 0.14 gain -15 pad 0 0.465
sox -n "${fmt[@]}" "$work/hat.wav" synth 0.04 noise highpass 7000 fade 0 0.04 0.035 gain -24 pad 0 0.2725
sox "$work/hat.wav" "$work/hat.wav" "$work/hats.wav"
sox -m "$work/kick.wav" "$work/hats.wav" "$work/kb.wav"
sox -m "$work/snare.wav" "$work/hats.wav" "$work/sb.wav"
sox "$work/kb.wav" "$work/sb.wav" "$work/kb.wav" "$work/sb.wav" "$work/drumbar.wav"
sox "$work/drumbar.wav" "$work/drums.wav" repeat 7
sox -m "$work/harmony.wav" "$work/drums.wav" "$work/music_raw.wav"
sox "$work/music_raw.wav" "$work/music.wav" trim 0 20 norm -3
ogg "$work/music.wav" music 1

# ---------------------------------------------------------------- effects
synth click 0.06 sine 1400 fade 0 0.06 0.05 gain -4
ogg "$work/click.wav" click

# Engine: a rough low hum that loops (whole periods of 55 Hz and 82.5 Hz in one second).
sox -n "${fmt[@]}" "$work/engine.wav" synth 1 sawtooth 55 sawtooth 82.5 square 27.5 remix - \
    lowpass 500 tremolo 18 35 gain -6 norm -4
ogg "$work/engine.wav" engine

# Collection: a quick rising arpeggio.
parts=()
for n in C5 E5 G5 C6; do
    synth "col$n" 0.07 pluck "$n" fade 0 0.07 0.03 gain -3
    parts+=("$work/col$n.wav")
done
synth coltail 0.25 pluck C6 pluck G6 remix - fade 0 0.25 0.2 gain -3
sox "${parts[@]}" "$work/coltail.wav" "$work/collect.wav" norm -3
ogg "$work/collect.wav" collection

# Level complete: a short fanfare, G-C-E then a held C major chord.
synth fa 0.16 pluck G4 pluck G5 remix - fade 0 0.16 0.05
synth fb 0.16 pluck C5 pluck C6 remix - fade 0 0.16 0.05
synth fc 0.16 pluck E5 pluck E6 remix - fade 0 0.16 0.05
synth fd 1.2 pluck C4 pluck E4 pluck G4 pluck C5 pluck E5 remix - fade 0 1.2 0.8
synth fdp 1.2 triangle C4 triangle G4 triangle E5 remix - fade q 0.05 1.2 0.8 gain -10
sox -m "$work/fd.wav" "$work/fdp.wav" "$work/fdm.wav"
sox "$work/fa.wav" "$work/fb.wav" "$work/fc.wav" "$work/fdm.wav" "$work/complete.wav" norm -3
ogg "$work/complete.wav" level_complete

# Fireworks: a whistle up, a bang, then crackles.
synth fwup 0.5 sine 900:2400 fade 0 0.5 0.1 gain -14
synth fwbang 0.9 brownnoise fade 0 0.9 0.85 lowpass 900 gain 4
synth fwcr 1.0 noise tremolo 23 95 highpass 2500 fade 0.1 1.0 0.6 gain -10
sox -m "$work/fwbang.wav" "$work/fwcr.wav" "$work/fwboom.wav"
sox "$work/fwup.wav" "$work/fwboom.wav" "$work/fireworks.wav" norm -3
ogg "$work/fireworks.wav" fireworks

# Siren: a two-tone wail, up and down, that loops.
synth sup 0.7 sine 650:1350 sine 1300:2700 remix - gain -3
synth sdown 0.7 sine 1350:650 sine 2700:1300 remix - gain -3
sox "$work/sup.wav" "$work/sdown.wav" "$work/siren.wav" norm -4
ogg "$work/siren.wav" siren

# ---------------------------------------------------------------- car and truck
# Engine loops recorded "near idle" and "near the red line": the car controller crossfades
# them with the revs. Whole periods in one second, so both loop without a click.
sox -n "${fmt[@]}" "$work/engine_low.wav" synth 1 sawtooth 40 sawtooth 60 square 20 remix - \
    lowpass 380 tremolo 13 40 gain -6 norm -4
ogg "$work/engine_low.wav" car_engine_low
sox -n "${fmt[@]}" "$work/engine_high.wav" synth 1 sawtooth 120 sawtooth 180 square 60 remix - \
    lowpass 1500 tremolo 40 25 gain -6 norm -5
ogg "$work/engine_high.wav" car_engine_high
# Tyre squeal: a wavering band of noise with a whine in it, looping.
synth squeal_noise 1 pinknoise bandpass 2200 600 tremolo 9 30 gain -8
synth squeal_tone 1 sine 1900 sine 2300 remix - tremolo 7 60 gain -16
sox -m "$work/squeal_noise.wav" "$work/squeal_tone.wav" "$work/squeal.wav" norm -6
ogg "$work/squeal.wav" tyre_squeal
# Collision thud: a dull low knock.
synth thud_knock 0.35 sine 90:38 fade 0 0.35 0.3
synth thud_body 0.35 brownnoise lowpass 320 fade 0 0.35 0.32 gain -4
sox -m "$work/thud_knock.wav" "$work/thud_body.wav" "$work/thud.wav" norm -2
ogg "$work/thud.wav" thud

# Helicopter rotor: a low and a high loop that the flight model cross-fades with the
# collective. Blade slap is noise chopped by a tremolo of whole cycles per loop (9 and 12 Hz
# over 2 s), over a low hum; the high loop adds the turbine whine.
sox -n "${fmt[@]}" "$work/rotor_low.wav" synth 2 brownnoise synth 2 sine mix 55 lowpass 420 \
    tremolo 9 85 gain -2 norm -5
ogg "$work/rotor_low.wav" rotor_low
sox -n "${fmt[@]}" "$work/rotor_hum.wav" synth 2 brownnoise lowpass 900 tremolo 12 80 norm -6
sox -n "${fmt[@]}" "$work/rotor_whine.wav" synth 2 sine 1760 sine 2640 remix - gain -30
sox -m "$work/rotor_hum.wav" "$work/rotor_whine.wav" "$work/rotor_high.wav" norm -5
ogg "$work/rotor_high.wav" rotor_high

# Motorbike engine: an idle loop and a high-revs loop, cross-faded with the revs (whole
# periods in one second, so both loop without a click).
sox -n "${fmt[@]}" "$work/bike_idle.wav" synth 1 sawtooth 44 square 22 remix - lowpass 700 \
    tremolo 11 45 norm -5
ogg "$work/bike_idle.wav" bike_idle
sox -n "${fmt[@]}" "$work/bike_high.wav" synth 1 sawtooth 150 sawtooth 225 square 75 remix - \
    lowpass 1800 tremolo 37 30 norm -6
ogg "$work/bike_high.wav" bike_high

# ---------------------------------------------------------------- spoken hints
speak() {  # speak NAME TEXT
    espeak-ng -v en-us -s 150 -p 45 -w "$work/$1_raw.wav" "$2"
    sox "$work/$1_raw.wav" "${fmt[@]}" "$work/$1.wav" silence 1 0.01 1% reverse silence 1 0.01 1% reverse norm -2
    ogg "$work/$1.wav" "$1"
}
speak turn_left "Turn left"
speak turn_right "Turn right"
speak go_straight "Go straight"
speak parking "Parking"

du -ch "$out"/*.ogg | tail -n 1
