/*
 * Plays the game's audio through two sources on one object that outlives scene loads: a looping
 * one for music and a non-looping one for effects. The on/off switches sit in the live
 * configuration, and their setters also save them as preferences. InitializeAudioSystem has to run
 * first, because the playback and volume calls do nothing while there is no source.
 */
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/core/manager.h"

namespace game {

const std::string Manager::MusicEnabledKey = "MusicEnabled";
const std::string Manager::SoundsEnabledKey = "SoundsEnabled";

void Manager::InitializeAudioSystem() {
    auto* e = engineOrNull();
    if (!e) return;
    engine::GameObject& audio = e->createObject("Audio");
    e->keepAcrossLoads(audio);
    audio.addComponent<engine::AudioListener>();
    engine::AudioSource* music = audio.getComponent<engine::AudioSource>();
    if (!music) music = &audio.addComponent<engine::AudioSource>();
    music->setLoop(true);
    music->setPlayOnAwake(false);
    music->setMusic(true);
    musicSource() = engine::Ref<engine::AudioSource>(music);
    // Added outright instead of looked up: a lookup could return the music source, and the first
    // effect would then replace the music clip.
    auto& sfx = audio.addComponent<engine::AudioSource>();
    sfx.setLoop(false);
    sfx.setPlayOnAwake(false);
    soundSource() = engine::Ref<engine::AudioSource>(&sfx);
    PlayMusic(config() ? config()->audioOptions.BGMusic : AudioClipRef{});
}

void Manager::SetMusic(bool on) {
    if (!config()) return;
    // Sampled before the switch changes, so that setting the same value twice neither restarts nor
    // stops the track. The switch is written before PlayMusic, which refuses to start while it is
    // off.
    const bool wasPlaying = IsPlayingMusic();
    config()->audioOptions.music = on;
    if (!wasPlaying && on) PlayMusic();
    if (wasPlaying && !on) StopMusic();
    if (auto* e = engineOrNull()) {
        e->prefs().setInt(MusicEnabledKey, on ? 1 : 0);
        e->prefs().save();
    }
}

void Manager::SetSound(bool on) {
    if (!config()) return;
    config()->audioOptions.soundfx = on;
    if (auto* e = engineOrNull()) {
        e->prefs().setInt(SoundsEnabledKey, on ? 1 : 0);
        e->prefs().save();
    }
}

bool Manager::GetMusic() {
    return config() && config()->audioOptions.music;
}
bool Manager::GetSound() {
    return config() && config()->audioOptions.soundfx;
}

void Manager::ReduceVolume() {
    if (auto* m = musicSource().get()) m->setVolume(0.2f);
}

// The first main menu calls this at boot before the sources exist, so a null source is a normal
// case.
void Manager::IncreaseVolume() {
    if (auto* m = musicSource().get()) m->setVolume(1.f);
}

bool Manager::IsPlayingMusic() {
    engine::AudioSource* m = musicSource().get();
    return m && m->clip() && m->isPlaying();
}

void Manager::PlayMusic() {
    engine::AudioSource* m = musicSource().get();
    if (m && GetMusic() && !IsPlayingMusic() && m->clip()) m->play();
}

void Manager::StopMusic() {
    engine::AudioSource* m = musicSource().get();
    if (m && m->clip()) m->stop();
}

void Manager::PlayMusic(const AudioClipRef& clip) {
    engine::AudioSource* m = musicSource().get();
    if (!m) return;
    // The clip is set even while music is off, so that a later SetMusic(true) has something to
    // start.
    m->setClip(clip);
    if (GetMusic())
        m->play();
    else
        m->stop();
}

void Manager::PlaySound(const AudioClipRef& clip) {
    engine::AudioSource* s = soundSource().get();
    if (!s) return;
    s->setClip(clip);
    if (GetSound()) s->play();
}

}  // namespace game
