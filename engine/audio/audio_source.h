#pragma once
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// Plays one clip at a time. Playback runs in real time: the time scale (pause included) never
// stops or stretches it. A non-looping clip stops "playing" once its duration has elapsed.
// A disabled or inactive source makes no sound: disabling stops it.
class AudioSource : public Behaviour {
  public:
    AudioSource() = default;
    // A copy takes the settings, never the playback.
    AudioSource(const AudioSource& o)
        : Behaviour(o),
          clip_(o.clip_),
          loop_(o.loop_),
          playOnAwake_(o.playOnAwake_),
          volume_(o.volume_),
          pitch_(o.pitch_),
          music_(o.music_) {}

    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, clip_);
        CP_FIELD(v, loop_);
        CP_FIELD(v, playOnAwake_);
        CP_FIELD(v, volume_);
        CP_FIELD(v, pitch_);
        CP_FIELD(v, music_);
    }

    const Asset<AudioClip>& clip() const { return clip_; }
    // Giving another clip stops the one that plays.
    void setClip(Asset<AudioClip> c);
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    float volume() const { return volume_; }
    // Clamped to 0..1; applies to what plays now.
    void setVolume(float v);
    float pitch() const { return pitch_; }
    // Playback rate, 0.25..4 (1 as recorded); applies to what plays now.
    void setPitch(float p);
    // Routes this source to the mixer's music stream (the game's one music source).
    bool isMusic() const { return music_; }
    void setMusic(bool on) { music_ = on; }

    // From the beginning of the clip, cutting off what played. Nothing with no clip, or while
    // the source is disabled or its object inactive.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Real seconds into the clip (within the current pass when looping).
    double time() const { return elapsed_; }
    // Backend id, assigned on first use.
    AudioSourceId id() const { return id_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class AudioSystem;
    // Advance by `realDelta`; false once a non-looping clip has ended.
    bool advance(double realDelta);

    Asset<AudioClip> clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float volume_ = 1;
    float pitch_ = 1;
    bool music_ = false;

    AudioSourceId id_ = 0;
    bool playing_ = false;
    double elapsed_ = 0;
    bool enabledOnce_ = false;
};

// The point the game hears from. Positional sound is not modelled; it marks the listener.
class AudioListener : public Behaviour {};

}  // namespace engine
