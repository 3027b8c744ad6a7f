/*
 * Keeps the music, sound and steering controls in step with the stored preferences.
 * showStoredSwitches carries stored values to the toggles and marks, while the change operations
 * carry the player's choice the other way, to Manager, the driving controls and the preferences.
 */
#include "game/screens/settings_panel.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "packages/vehicles/mobile_controller.h"

namespace game {

void SettingsPanel::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    CP_FIELD(v, musicToggle);
    CP_FIELD(v, soundToggle);
    CP_FIELD(v, i);
    CP_FIELD(v, b);
    CP_FIELD(v, MusicOn);
    CP_FIELD(v, MusicOff);
    CP_FIELD(v, SoundOn);
    CP_FIELD(v, SoundOff);
    CP_FIELD(v, steeringMarks);
}

// Mode 1 with three marks shows the second and hides the others; a mode with no matching mark
// hides them all.
void SettingsPanel::showSteering(int mode) {
    for (std::size_t k = 0; k < steeringMarks.size(); ++k)
        if (engine::GameObject* m = steeringMarks[k].get()) m->setActive(static_cast<int>(k) == mode);
}

// A key that was never stored reads as 0, so both switches default to off and the steering to mode
// 0.
void SettingsPanel::showStoredSwitches() {
    engine::PrefStore& prefs = engine().prefs();
    i = prefs.getInt(Manager::MusicEnabledKey, 0);
    b = i != 0;
    // A change of state fires the toggle's value-changed binding and so the change operation.
    if (engine::Toggle* t = musicToggle.get()) t->setIsOn(b);
    i = prefs.getInt(Manager::SoundsEnabledKey, 0);
    b = i != 0;
    if (engine::Toggle* t = soundToggle.get()) t->setIsOn(b);
    showSteering(prefs.getInt(keys::Controls, 0));
}

namespace {

void showPair(const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off,
              bool state) {
    if (engine::GameObject* o = on.get()) o->setActive(state);
    if (engine::GameObject* o = off.get()) o->setActive(!state);
}

}  // namespace

void SettingsPanel::OnMusicChangeToggle() {
    // The state comes from the toggle itself, and a missing toggle counts as off, so music is then
    // switched off.
    const bool on = musicToggle && musicToggle->isOn;
    showPair(MusicOn, MusicOff, on);
    Manager::SetMusic(on);
}

void SettingsPanel::OnSoundChangeToggle() {
    const bool on = soundToggle && soundToggle->isOn;
    showPair(SoundOn, SoundOff, on);
    Manager::SetSound(on);
}

void SettingsPanel::SetMobileController(int index) {
    if (index < 0 || index > 2) return;
    // The shown driving controls change at once; "controls" keeps the choice for later levels.
    engine().service<vehicles::MobileController>().setMode(index);
    // showStoredSwitches reads this same key, so the mark returns to this choice when the panel is
    // next shown.
    engine().prefs().setInt(keys::Controls, index);
    showSteering(index);
}

}  // namespace game
