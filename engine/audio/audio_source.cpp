/*
 * Keeps the play state of one sound and tells the AudioSystem when that state, the volume or the
 * pitch changes. play() takes a backend id on first use and registers the source; stop() withdraws
 * it. The system calls advance() each frame and itself silences a source for which it returns
 * false.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace engine {

void AudioSource::setClip(Asset<AudioClip> c) {
    if (c == clip_) return;
    if (playing_) stop();
    clip_ = std::move(c);
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    if (owner() && id_ != 0) engine().service<AudioSystem>().volumeChanged(*this);
}

void AudioSource::setPitch(float p) {
    // Only NaN differs from itself; std::clamp would let it through.
    if (!(p == p)) return;
    pitch_ = std::clamp(p, 0.25f, 4.f);
    if (owner() && id_ != 0 && playing_) engine().service<AudioSystem>().pitchChanged(*this);
}

void AudioSource::play() {
    if (!owner() || !isActiveAndEnabled()) return;
    if (!clip_) {
        if (playing_) stop();
        return;
    }
    auto& audio = engine().service<AudioSystem>();
    if (id_ == 0) id_ = audio.newId();
    playing_ = true;
    elapsed_ = 0;
    audio.started(*this);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    elapsed_ = 0;
    if (owner()) engine().service<AudioSystem>().stopped(*this);
}

void AudioSource::onEnable() {
    // Plays by itself only the first time it is enabled.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

bool AudioSource::advance(double realDelta) {
    if (!playing_) return false;
    elapsed_ += realDelta;
    const double length = clip_ ? clip_->duration : 0;
    if (elapsed_ < length) return true;
    if (loop_ && length > 0) {
        // Drops whole passes, so a long frame may span several: 5.5 s into a 2 s clip leaves 1.5.
        elapsed_ -= length * static_cast<double>(static_cast<long long>(elapsed_ / length));
        return true;
    }
    playing_ = false;
    elapsed_ = 0;
    return false;
}

}  // namespace engine
