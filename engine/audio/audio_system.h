#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace engine {

class AudioSource;
class AudioListener;

// Keeps the playback model of every audio source and drives the backend from it. Clips end
// by real time, counted at the start of each frame, so pausing the game never stops audio.
class AudioSystem final : public Service {
  public:
    struct MusicState {
        bool present = false;  // a live source is flagged as music
        bool playing = false;
        float volume = 0;
        std::string clip;  // its clip's name, or empty
    };

    explicit AudioSystem(Engine& e);
    ~AudioSystem() override;

    // The null backend until the platform installs its own; sources playing now are restarted
    // on the new one so nothing is lost at boot.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // Name of the last clip that actually started sounding, or "" before any.
    const std::string& lastSound() const { return lastSound_; }
    // The first live source (in creation order, inactive ones included) flagged as music.
    MusicState music() const;
    AudioListener* listener() const;
    int playingCount() const { return static_cast<int>(playing_.size()); }

    void onInput() override;

    // The player's volumes (0..1) for music and for every other sound, on top of each source's
    // own volume; what `music()` reports stays the source's.
    void setMixVolumes(float music, float sounds);
    float musicMix() const { return musicMix_; }
    float soundMix() const { return soundMix_; }

    // ---- used by AudioSource
    AudioSourceId newId() { return nextId_++; }
    void started(AudioSource& s);
    void stopped(AudioSource& s);
    void volumeChanged(AudioSource& s);
    void pitchChanged(AudioSource& s);

  private:
    struct Playing {
        Ref<AudioSource> source;
        AudioSourceId id;
    };

    float heard(const AudioSource& s) const;

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Playing> playing_;
    float musicMix_ = 1.f, soundMix_ = 1.f;
    std::string lastSound_;
    AudioSourceId nextId_ = 1;
};

}  // namespace engine
