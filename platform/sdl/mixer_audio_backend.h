#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace platform {

// Plays through SDL2_mixer: the source flagged as music on the music stream, every other
// source on a mixer channel of its own while it plays. Without a sound device it falls back
// to SDL's dummy driver, and failing that stays silent: the game never stops for audio.
class MixerAudioBackend final : public engine::AudioBackend {
  public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Opens the device; returns a line saying how it went (for the log).
    std::string open();
    bool audible() const { return open_; }

    void play(engine::AudioSourceId id, const engine::AudioClip& clip, bool loop, float volume,
              bool musicStream) override;
    void stop(engine::AudioSourceId id) override;
    void setVolume(engine::AudioSourceId id, float volume) override;
    // A channel's own resampling of its looping chunk, run by the mixer as an effect.
    void setPitch(engine::AudioSourceId id, float pitch) override;

  private:
    // What a pitched channel plays; written only while no effect runs on the channel.
    struct Pitched {
        std::atomic<float> rate{1.f};
        const Mix_Chunk* chunk = nullptr;
        double position = 0;  // in frames of the chunk
        bool loop = false;
        std::atomic<bool> effectOn{false};
        int frameBytes = 4;
    };
    static void resample(int channel, void* stream, int len, void* state);
    static void resampleDone(int channel, void* state);
    Pitched& pitched(int channel);
    std::map<int, std::unique_ptr<Pitched>> pitched_;  // by channel
    int outChannels_ = 2;
    bool canPitch_ = false;  // the device takes 16-bit samples
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* m) const;
    };
    Mix_Chunk* chunk(const engine::AudioClip& clip);
    Mix_Music* music(const engine::AudioClip& clip);
    int channelFor(engine::AudioSourceId id);

    bool sdlAudio_ = false;
    bool open_ = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;  // by file; null: failed
    std::map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>> musics_;
    std::map<engine::AudioSourceId, int> channels_;  // sources holding a channel
    std::vector<int> freeChannels_;
    int channelCount_ = 0;
    engine::AudioSourceId musicSource_ = 0;  // 0: the music stream is idle
};

}  // namespace platform
