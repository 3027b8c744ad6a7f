#pragma once
// A volume of the desktop settings as a slider: a track that a tap or a drag sets, and
// quieter/louder buttons that the keyboard focus and the controller reach.
#include "engine/core/component.h"

namespace engine {
class Image;
class PointerArea;
class Text;
struct PointerData;
}  // namespace engine

namespace game {

class VolumeSlider : public engine::Behaviour {
  public:
    static constexpr int kStep = 10;

    int channel = 0;  // 0 music, 1 the other sounds
    engine::Ref<engine::PointerArea> track;
    engine::Ref<engine::Image> fill;  // filled horizontally to the volume
    engine::Ref<engine::Text> valueLabel;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void onEnable() override;

    void Quieter();
    void Louder();
    int volume() const;
    void setVolume(int v);

  private:
    void show();
    void pointAt(const engine::PointerData& d);
};

}  // namespace game
