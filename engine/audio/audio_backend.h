#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct AudioClip;

// Identifies one audio source towards the backend, stable for the source's life.
using AudioSourceId = std::uint64_t;

// What actually makes sound. The audio system keeps the playback model (which source plays
// which clip, when a clip has ended in real time) and tells the backend about every change;
// the mixer backend maps sources onto channels and the source flagged as music onto the music
// stream. Calls come from the main thread only.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Start `clip` from its beginning on source `id`, cutting off what that source played.
    virtual void play(AudioSourceId id, const AudioClip& clip, bool loop, float volume, bool musicStream) = 0;
    // Silence source `id`; also sent when the model decides a clip has ended, or the source is gone.
    virtual void stop(AudioSourceId id) = 0;
    // Volume 0..1 of source `id`, playing or not.
    virtual void setVolume(AudioSourceId id, float volume) = 0;
    // Playback rate of source `id` (1 as recorded, 2 an octave up); what plays follows at once.
    virtual void setPitch(AudioSourceId /*id*/, float /*pitch*/) {}
};

// Makes no sound and keeps exactly what it was told, for headless runs and tests.
class NullAudioBackend final : public AudioBackend {
  public:
    struct Channel {
        std::string clip;  // clip name
        bool loop = false;
        float volume = 1;
        bool music = false;
        bool playing = false;
        float pitch = 1;
    };

    void play(AudioSourceId id, const AudioClip& clip, bool loop, float volume, bool musicStream) override;
    void stop(AudioSourceId id) override;
    void setVolume(AudioSourceId id, float volume) override;
    void setPitch(AudioSourceId id, float pitch) override;

    // The state of source `id`, or null if it was never played nor given a volume.
    const Channel* channel(AudioSourceId id) const;
    // Every call in order, as "play click", "stop 3", "volume 2 0.2" (for tests).
    const std::vector<std::string>& calls() const { return calls_; }
    int playingCount() const;

  private:
    std::map<AudioSourceId, Channel> channels_;
    std::vector<std::string> calls_;
};

}  // namespace engine
