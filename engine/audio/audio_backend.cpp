/*
 * Records playback commands instead of carrying them out: each one updates a record per source and
 * adds a line of text to a log, and the query methods read these back.
 */
#include "engine/audio/audio_backend.h"

#include <fmt/format.h>

#include "engine/audio/audio_clip.h"

namespace engine {

void NullAudioBackend::play(AudioSourceId id, const AudioClip& clip, bool loop, float volume,
                            bool musicStream) {
    // Replaces the whole record, so a pitch set earlier goes back to 1.
    channels_[id] = Channel{clip.name, loop, volume, musicStream, true};
    calls_.push_back(fmt::format("play {} {}", id, clip.name));
}

void NullAudioBackend::stop(AudioSourceId id) {
    // Stopping an unknown source is logged but creates no record.
    if (auto it = channels_.find(id); it != channels_.end()) it->second.playing = false;
    calls_.push_back(fmt::format("stop {}", id));
}

void NullAudioBackend::setVolume(AudioSourceId id, float volume) {
    // Indexing creates a record that is not playing if the source is new.
    channels_[id].volume = volume;
    calls_.push_back(fmt::format("volume {} {}", id, volume));
}

void NullAudioBackend::setPitch(AudioSourceId id, float pitch) {
    channels_[id].pitch = pitch;
    calls_.push_back(fmt::format("pitch {} {}", id, pitch));
}

const NullAudioBackend::Channel* NullAudioBackend::channel(AudioSourceId id) const {
    auto it = channels_.find(id);
    return it == channels_.end() ? nullptr : &it->second;
}

int NullAudioBackend::playingCount() const {
    int n = 0;
    for (const auto& [_, c] : channels_) n += c.playing ? 1 : 0;
    return n;
}

}  // namespace engine
