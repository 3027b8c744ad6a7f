#pragma once
// What the settings and the pause screen share: the music and sound switches with their
// on/off images, and the steering input.
#include <vector>

#include "game/core/popup_screen.h"

namespace engine {
class Toggle;
}

namespace game {

class SettingsPanel : public PopupScreen {
  public:
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> soundToggle;
    int i = 0;       // scratch: last stored value read
    bool b = false;  // scratch: last switch state set
    engine::Ref<engine::GameObject> MusicOn;
    engine::Ref<engine::GameObject> MusicOff;
    engine::Ref<engine::GameObject> SoundOn;
    engine::Ref<engine::GameObject> SoundOff;
    // One mark per steering mode (0, 1, 2), shown on the chosen one.
    std::vector<engine::Ref<engine::GameObject>> steeringMarks;

    void reflect(engine::FieldVisitor& v) override;

    void OnMusicChangeToggle();
    void OnSoundChangeToggle();
    // 0 touch-screen buttons, 1 tilt, 2 steering wheel; anything else changes nothing.
    void SetMobileController(int index);

  protected:
    // Puts the toggles where the stored switches are, and the mark on the stored steering.
    void showStoredSwitches();
    void showSteering(int mode);
};

}  // namespace game
