#!/usr/bin/env bash
# Pixel-shader runs per screen pixel at 1280x720 in a window under Xvfb (Mesa's software
# renderer), read from Mesa's own counters (GALLIUM_HUD ps-invocations, dumped to files): how
# many times each pixel of the screen is shaded a frame, on average. 1.0 would be every pixel
# drawn once; more is overdraw. The HUD's own small graph is in the count.
# Usage: tools/measure_overdraw.sh [FRAMES [SCENE...]]   (default 300 frames; scenes as for
#        tools/measure_fps.sh, default Play and City_PoliceStation)
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-300}
shift $(($# > 0 ? 1 : 0))
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(Play City_PoliceStation)
build=${BUILD:-build/bench}
tools/deps.sh xvfb xauth >&2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCP_BUILD_TESTS=OFF -DCP_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"${CP_JOBS:-$(nproc)}" --target citypatrol >&2
game=("$PWD/$build/app/citypatrol" --data "$PWD/content" --pref policy=1 --pref Mode=0 --pref Level_Number=0
      --pref CarID=0 --pref Tutorial=1 --pref Tutorials=1)
# CP_MSAA=N draws with N samples a pixel (0: none) instead of the game's default: the resolve of a
# multisampled window alone is one run a pixel.
if [ -n "${CP_MSAA:-}" ]; then game+=(--msaa "$CP_MSAA"); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for scene in "${scenes[@]}"; do
    if [ "$scene" = Play ]; then
        printf 'frames 2\ncall Manager.UnLoadSceneAdditive\nframes 2\ncall Manager.PreLoadAssets\nframes 1\n%s\n' \
            'call Manager.StartGamePlayScreen' >"$work/script.txt"
        printf 'frames 2\npress GamePlayManager.startEngine\nroute -18.5 0 206\ndrive %s\n' \
            "$(echo "$frames / 60" | bc -l)" >>"$work/script.txt"
    else
        # After the main menu's own scene has come in (see tools/measure_fps.sh).
        printf 'frames 300\nscene %s\nframes %s\n' "$scene" "$frames" >"$work/script.txt"
    fi
    rm -rf "$work/hud" && mkdir "$work/hud"
    GALLIUM_DRIVER=llvmpipe GALLIUM_HUD=ps-invocations,primitives-generated GALLIUM_HUD_PERIOD=0.25 \
        GALLIUM_HUD_DUMP_DIR="$work/hud" xvfb-run -a -s "-screen 0 1280x720x24" \
        "${game[@]}" --script "$work/script.txt" >/dev/null 2>&1
    # One value a period, each the mean per frame over it. The first half of the run holds the
    # loading (and for a scene the main menu's wait), so the median is of the second half.
    python3 - "$scene" "$work/hud" <<'PY'
import statistics, sys
scene, hud = sys.argv[1], sys.argv[2]
def values(name):
    with open(f"{hud}/{name}") as f:
        return [float(v) for v in f.read().split()]
ps, prims = values("ps_invocations"), values("primitives_generated")
if len(ps) < 4:
    sys.exit(f"{scene}: too few samples ({len(ps)}); run more frames")
ps, prims = ps[len(ps) // 2:], prims[len(prims) // 2:]
print(f"{scene + ', window 1280x720 (Xvfb, llvmpipe)':<56} {statistics.median(ps) / (1280 * 720):5.2f} shader runs "
      f"per pixel ({statistics.median(ps) / 1e6:.2f} M, {statistics.median(prims) / 1e3:.1f} k primitives a frame)")
PY
done
