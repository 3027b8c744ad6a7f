/*
 * Plays two looping sources on one object and sets their volumes from the revs and loudness on
 * each update. The sources start silent and stopped; a single helper starts, stops and sets the
 * volume of both, and does nothing for a layer that has no source.
 */
#include "packages/vehicles/engine_loop.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace vehicles {

namespace {

engine::Ref<engine::AudioSource> addLoop(engine::GameObject& owner,
                                         const engine::Asset<engine::AudioClip>& clip) {
    if (!clip) return {};
    auto& s = owner.addComponent<engine::AudioSource>();
    s.setPlayOnAwake(false);
    s.setLoop(true);
    s.setVolume(0);
    s.setClip(clip);
    return engine::Ref<engine::AudioSource>(&s);
}

void drive(engine::AudioSource* s, float volume, bool on) {
    if (!s) return;
    // A layer faded to nothing is stopped rather than played silently, and starts again once its
    // share rises.
    if (!on || volume <= 0.001f) {
        if (s->isPlaying()) s->stop();
        return;
    }
    s->setVolume(volume);
    if (!s->isPlaying()) s->play();
}

}  // namespace

void EngineLoop::create(engine::GameObject& owner, const engine::Asset<engine::AudioClip>& lowClip,
                        const engine::Asset<engine::AudioClip>& highClip) {
    if (created()) return;
    low_ = addLoop(owner, lowClip);
    high_ = addLoop(owner, highClip);
}

void EngineLoop::update(float revs, float loudness, bool soundOn) {
    revs = std::clamp(revs, 0.f, 1.f);
    loudness = std::clamp(loudness, 0.f, 1.f);
    // Equal-power-ish cross-fade: the low layer fades out over the upper two thirds of the revs,
    // the high layer comes in over the lower two thirds, so the middle has both.
    const float lowShare = std::clamp(1.5f - 1.5f * revs, 0.f, 1.f);
    // At revs 0 only the low layer sounds, at 0.5 both have a share of 0.75, and at 1 only the
    // high one.
    const float highShare = std::clamp(1.5f * revs, 0.f, 1.f);
    drive(low_.get(), loudness * lowShare, soundOn);
    drive(high_.get(), loudness * highShare, soundOn);
}

void EngineLoop::stop() {
    drive(low_.get(), 0, false);
    drive(high_.get(), 0, false);
}

float EngineLoop::lowVolume() const {
    const engine::AudioSource* s = low_.get();
    // A stopped source keeps its last volume, so the playing check is what makes a silent layer
    // read 0.
    return s && s->isPlaying() ? s->volume() : 0.f;
}

float EngineLoop::highVolume() const {
    const engine::AudioSource* s = high_.get();
    return s && s->isPlaying() ? s->volume() : 0.f;
}

}  // namespace vehicles
