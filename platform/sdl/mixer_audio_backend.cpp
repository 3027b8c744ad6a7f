/*
 * Drives SDL2_mixer for the engine's sound calls. Until open() has got a device, the playback
 * calls return without doing anything. play() sends a source either to the single music stream or
 * to a mixer channel claimed through channelFor(), and that channel stays with the source until
 * stop(), even after a one-shot has ended. Loaded files stay cached by path until destruction, so
 * the mixer can hold plain pointers to them. Pitch runs as an effect callback on the mixer's audio
 * thread, sharing a Pitched record with the calls made here.
 */
#include "platform/sdl/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace platform {

namespace {

// Out-of-range volumes are clamped before rounding: 0.5 gives 64 of the mixer's 128, and 1.7 gives
// 128.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

bool openDevice() {
    // 22,050 Hz matches the clips; stereo so that the device takes it everywhere.
    return Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) == 0;
}

}  // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* c) const {
    Mix_FreeChunk(c);
}
void MixerAudioBackend::MusicDeleter::operator()(Mix_Music* m) const {
    Mix_FreeMusic(m);
}

MixerAudioBackend::MixerAudioBackend() = default;

MixerAudioBackend::~MixerAudioBackend() {
    // Playback ends first, because the mixer and the resampling effect still read the chunks and
    // Pitched records.
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    // Chunks and music are freed while the mixer is still open, since they belong to it.
    chunks_.clear();
    musics_.clear();
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudioBackend::open() {
    std::string first;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sdlAudio_ = true;
        if (openDevice()) {
            open_ = true;
        } else {
            first = Mix_GetError();
            // SDL picks its driver when the subsystem starts, so it has to go down before the
            // dummy hint below can count.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdlAudio_ = false;
        }
    } else {
        first = SDL_GetError();
    }
    if (!open_) {
        // No device: the dummy driver plays into nothing in real time.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            sdlAudio_ = true;
            open_ = openDevice();
        }
        if (!open_) return "audio: no sound device (" + first + "); running silent";
    }
    Mix_Init(MIX_INIT_OGG);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may differ from what was asked for, so the real channel count sets the frame size
    // and the real format decides whether resample() can read the samples.
    if (Mix_QuerySpec(&freq, &format, &channels) && channels > 0) {
        outChannels_ = channels;
        canPitch_ = format == AUDIO_S16SYS;
    }
    Mix_AllocateChannels(channelCount_ = 8);
    // Pushed from high to low, so that channelFor(), which takes from the back, hands out channel
    // 0 first.
    for (int c = channelCount_ - 1; c >= 0; --c) freeChannels_.push_back(c);
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("audio: ") + (driver ? driver : "?") +
           (first.empty() ? "" : " (no device: " + first + ")");
}

// A failed load is cached as null too, so a missing file is tried once and not on every play.
Mix_Chunk* MixerAudioBackend::chunk(const engine::AudioClip& clip) {
    const std::string key = clip.file.string();
    auto it = chunks_.find(key);
    if (it == chunks_.end())
        it = chunks_.emplace(key, std::unique_ptr<Mix_Chunk, ChunkDeleter>(Mix_LoadWAV(key.c_str()))).first;
    return it->second.get();
}

Mix_Music* MixerAudioBackend::music(const engine::AudioClip& clip) {
    const std::string key = clip.file.string();
    auto it = musics_.find(key);
    if (it == musics_.end())
        it = musics_.emplace(key, std::unique_ptr<Mix_Music, MusicDeleter>(Mix_LoadMUS(key.c_str()))).first;
    return it->second.get();
}

// Returns the source's own channel if it has one, else claims a free one; -1 if the mixer could
// not grow.
int MixerAudioBackend::channelFor(engine::AudioSourceId id) {
    auto it = channels_.find(id);
    if (it != channels_.end()) return it->second;
    if (freeChannels_.empty()) {
        // More sources sound at once than there are channels: grow the mixer.
        const int old = channelCount_;
        // Doubling from 8 gives 16: channels 15 down to 8 are pushed and 8 is taken next. Sounds
        // on the old channels play on.
        channelCount_ = Mix_AllocateChannels(channelCount_ * 2);
        for (int c = channelCount_ - 1; c >= old; --c) freeChannels_.push_back(c);
        if (freeChannels_.empty()) return -1;
    }
    const int c = freeChannels_.back();
    freeChannels_.pop_back();
    channels_[id] = c;
    return c;
}

void MixerAudioBackend::play(engine::AudioSourceId id, const engine::AudioClip& clip, bool loop, float volume,
                             bool musicStream) {
    if (!open_) return;
    if (musicStream) {
        if (channels_.count(id)) stop(id);  // it played as an effect before
        Mix_Music* m = music(clip);
        if (!m) return;
        Mix_VolumeMusic(mixVolume(volume));
        // Music counts plays, so 1 means once; for the channel below the number counts repeats, so
        // once is 0.
        if (Mix_PlayMusic(m, loop ? -1 : 1) == 0) musicSource_ = id;
        return;
    }
    // A source is on the music stream or on a channel, not on both, so it leaves the stream before
    // it claims a channel.
    if (musicSource_ == id) {
        Mix_HaltMusic();
        musicSource_ = 0;
    }
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    const int ch = channelFor(id);
    if (ch < 0) return;
    // Halting removes any effect, so the pitch state is ours alone until it is registered again.
    Mix_HaltChannel(ch);
    // The rate goes back to 1 on each play, so a pitch has to be set after play() to be heard.
    Pitched& p = pitched(ch);
    p.effectOn = false;
    p.rate = 1.f;
    p.chunk = c;
    p.position = 0;
    p.loop = loop;
    Mix_Volume(ch, mixVolume(volume));
    Mix_PlayChannel(ch, c, loop ? -1 : 0);
}

void MixerAudioBackend::stop(engine::AudioSourceId id) {
    if (!open_) return;
    if (musicSource_ == id) {
        Mix_HaltMusic();
        musicSource_ = 0;
    }
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    Mix_HaltChannel(it->second);
    // The record stays in pitched_ for the next source that gets this channel; only its effect is
    // marked as gone.
    pitched(it->second).effectOn = false;
    freeChannels_.push_back(it->second);
    channels_.erase(it);
}

void MixerAudioBackend::setVolume(engine::AudioSourceId id, float volume) {
    if (!open_) return;
    if (musicSource_ == id) Mix_VolumeMusic(mixVolume(volume));
    auto it = channels_.find(id);
    if (it != channels_.end()) Mix_Volume(it->second, mixVolume(volume));
}

// Records are made on first use and kept, because the mixer holds their address while an effect is
// registered.
MixerAudioBackend::Pitched& MixerAudioBackend::pitched(int channel) {
    auto& p = pitched_[channel];
    if (!p) {
        p = std::make_unique<Pitched>();
        p->frameBytes = 2 * outChannels_;
    }
    return *p;
}

void MixerAudioBackend::setPitch(engine::AudioSourceId id, float pitch) {
    if (!open_) return;
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    Pitched& p = pitched(it->second);
    // Stored even when the effect already runs: the audio thread picks up the new rate at its next
    // buffer, with no second registration.
    p.rate = pitch;
    // Only loops are resampled: a one-shot keeps its own length on the channel.
    if (!canPitch_ || p.effectOn || !p.loop || !p.chunk || pitch == 1.f) return;
    if (Mix_RegisterEffect(it->second, &MixerAudioBackend::resample, &MixerAudioBackend::resampleDone, &p))
        p.effectOn = true;
}

// Replaces the channel's output with its chunk read at `rate` frames per frame (linear
// interpolation, 16-bit samples as the device was opened).
void MixerAudioBackend::resample(int, void* stream, int len, void* state) {
    // The mixer converted the chunk to the device's format on loading, so source and output share
    // one frame layout.
    auto& p = *static_cast<Pitched*>(state);
    const auto* src = reinterpret_cast<const Sint16*>(p.chunk->abuf);
    const int channels = p.frameBytes / 2;
    const long frames = static_cast<long>(p.chunk->alen) / p.frameBytes;
    auto* out = static_cast<Sint16*>(stream);
    const int outFrames = len / p.frameBytes;
    const double rate = p.rate.load(std::memory_order_relaxed);
    // Interpolation needs two frames; a shorter chunk leaves the mixer's own output as it is.
    if (frames < 2) return;
    for (int f = 0; f < outFrames; ++f) {
        // Wraps by remainder, so the overshoot carries into the next round: in 100 frames, 101
        // becomes 1.
        if (p.position >= static_cast<double>(frames))
            p.position = std::fmod(p.position, static_cast<double>(frames));
        const long i = static_cast<long>(p.position);
        // The last frame blends into the first, which keeps the loop's seam smooth. With 100
        // frames and position 99.5, frames 99 and 0 count half each.
        const long j = (i + 1) % frames;
        const double t = p.position - static_cast<double>(i);
        for (int c = 0; c < channels; ++c) {
            const double v = src[i * channels + c] * (1.0 - t) + src[j * channels + c] * t;
            out[f * channels + c] = static_cast<Sint16>(v);
        }
        p.position += rate;
    }
}

// The mixer calls this when it drops the effect, as on a halt, so that setPitch() can register it
// again.
void MixerAudioBackend::resampleDone(int, void* state) {
    static_cast<Pitched*>(state)->effectOn = false;
}

}  // namespace platform
