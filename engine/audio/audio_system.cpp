/*
 * Keeps the list of playing sources and passes each change in them on to the backend. A source
 * joins the list through `started` and leaves it through `stopped`, or in `onInput` once its clip
 * has ended or the source is gone. Volumes reach the backend already multiplied by the music or
 * sound mix.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace engine {

AudioSystem::AudioSystem(Engine& e) : Service(e), backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // The old backend is destroyed by the assignment below, so its sources are silenced first.
    for (const auto& p : playing_) backend_->stop(p.id);
    backend_ = std::move(backend);
    for (const auto& p : playing_)
        if (AudioSource* s = p.source.get(); s && s->clip()) {
            backend_->play(p.id, *s->clip(), s->loop(), heard(*s), s->isMusic());
            if (s->pitch() != 1.f) backend_->setPitch(p.id, s->pitch());
        }
}

// The source must have a clip, as it is dereferenced unchecked.
void AudioSystem::started(AudioSource& s) {
    // A source restarted while still listed keeps its one entry; a second would make `onInput`
    // advance it twice a frame.
    const bool known =
        std::any_of(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.id == s.id(); });
    // The id is stored beside the reference so the backend can still be told to stop after the
    // source is gone.
    if (!known) playing_.push_back({Ref<AudioSource>(s), s.id()});
    backend_->play(s.id(), *s.clip(), s.loop(), heard(s), s.isMusic());
    // `play` carries no pitch, so a rate other than 1 follows separately.
    if (s.pitch() != 1.f) backend_->setPitch(s.id(), s.pitch());
    lastSound_ = s.clip()->name;
}

void AudioSystem::stopped(AudioSource& s) {
    std::erase_if(playing_, [&](const Playing& p) { return p.id == s.id(); });
    backend_->stop(s.id());
}

void AudioSystem::volumeChanged(AudioSource& s) {
    backend_->setVolume(s.id(), heard(s));
}

float AudioSystem::heard(const AudioSource& s) const {
    // A source at 0.5 under a mix of 0.4 is heard at 0.2.
    return s.volume() * (s.isMusic() ? musicMix_ : soundMix_);
}

void AudioSystem::setMixVolumes(float music, float sounds) {
    music = std::clamp(music, 0.f, 1.f);
    sounds = std::clamp(sounds, 0.f, 1.f);
    // Compared after clamping: asking for 1.5 when the mix is already 1 sends nothing.
    if (music == musicMix_ && sounds == soundMix_) return;
    musicMix_ = music;
    soundMix_ = sounds;
    for (const auto& p : playing_)
        if (AudioSource* src = p.source.get()) backend_->setVolume(p.id, heard(*src));
}

void AudioSystem::pitchChanged(AudioSource& s) {
    backend_->setPitch(s.id(), s.pitch());
}

void AudioSystem::onInput() {
    const double dt = engine().time().unscaledDeltaTime;
    // Iterate a snapshot: nothing here starts sources, but keep the loop simple and safe.
    std::vector<Playing> still;
    still.reserve(playing_.size());
    for (const auto& p : playing_) {
        AudioSource* s = p.source.get();
        if (s && s->advance(dt)) {
            still.push_back(p);
            continue;
        }
        backend_->stop(p.id);  // ended, or its source is gone
    }
    playing_.swap(still);
}

AudioSystem::MusicState AudioSystem::music() const {
    for (AudioSource* s : engine().findObjectsOfType<AudioSource>(true)) {
        if (!s->isMusic()) continue;
        MusicState m;
        m.present = true;
        m.playing = s->isPlaying();
        // The source's own volume, before the mix.
        m.volume = s->volume();
        if (s->clip()) m.clip = s->clip()->name;
        return m;
    }
    return {};
}

AudioListener* AudioSystem::listener() const {
    return engine().findObjectOfType<AudioListener>();
}

}  // namespace engine
