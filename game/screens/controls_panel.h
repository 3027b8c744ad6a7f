#pragma once
// The settings' controls panel: every driving and flying action with its two keys and its
// controller button. Choosing a slot waits for the next key (or button) and binds it;
// Escape leaves the slot as it was; one button puts every binding back to its default.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/gamepad.h"

namespace engine {
class Text;
}

namespace game {

class ControlsPanel : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Text>> actionLabels;  // one per action
    std::vector<engine::Ref<engine::Text>> slotLabels;    // three per action: key 1, key 2, button

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void Open();
    // Slot `index` = action * 3 + slot waits for its key or button.
    void Rebind(int index);
    void ResetToDefaults();
    // The slot waiting for its key, or -1.
    int waiting() const { return waiting_; }

  private:
    void showBindings();
    void stopWaiting();
    int waiting_ = -1;
    std::uint64_t since_ = 0;  // the frame the wait began: its own key press is not taken
    std::array<bool, engine::GamepadState::kButtons> padWas_{};
};

}  // namespace game
