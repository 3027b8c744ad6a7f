#pragma once
// A looping engine or rotor sound made of two recorded loops, a low and a high one, whose
// volumes cross-fade with the revs: the mix rises in pitch as the revs rise without the engine
// having to resample a clip.
#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace vehicles {

class EngineLoop {
  public:
    // Add the two sources to `owner` (once; later calls do nothing). A missing clip leaves
    // that layer silent.
    void create(engine::GameObject& owner, const engine::Asset<engine::AudioClip>& lowClip,
                const engine::Asset<engine::AudioClip>& highClip);
    bool created() const { return low_.alive() || high_.alive(); }
    // `revs` 0 (idle) … 1 (full), `loudness` 0 … 1; with `soundOn` false both layers stop.
    void update(float revs, float loudness, bool soundOn);
    void stop();
    float lowVolume() const;
    float highVolume() const;

  private:
    engine::Ref<engine::AudioSource> low_, high_;
};

}  // namespace vehicles
