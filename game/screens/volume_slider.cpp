/*
 * Keeps no volume of its own: taps, drags and the two step buttons all go through setVolume(),
 * which writes to the desktop settings, and show() then reads the value back for the fill and the
 * label. The channel picks which of the two stored volumes is used, in whole percent.
 */
#include "game/screens/volume_slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/desktop_settings.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui_system.h"
#include "game/screens/screen_common.h"

namespace game {

void VolumeSlider::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, channel);
    CP_FIELD(v, track);
    CP_FIELD(v, fill);
    CP_FIELD(v, valueLabel);
}

void VolumeSlider::start() {
    engine::PointerArea* area = track.get();
    if (!area) return;
    auto at = [this](const engine::PointerData& d) { pointAt(d); };
    area->down.add(*this, at);
    area->drag.add(*this, at);
}

void VolumeSlider::onEnable() {
    // The volume may have been changed elsewhere while the slider was hidden, so it is read again.
    show();
}

int VolumeSlider::volume() const {
    const auto& s = engine().service<engine::DesktopSettings>();
    return channel == 0 ? s.musicVolume() : s.soundVolume();
}

void VolumeSlider::setVolume(int v) {
    auto& s = engine().service<engine::DesktopSettings>();
    if (channel == 0)
        s.setMusicVolume(v);
    else
        s.setSoundVolume(v);
    show();
}

void VolumeSlider::Quieter() {
    // To the step below, so 35 goes to 30 and then 20.
    const int v = volume();
    setVolume(v % kStep ? v - v % kStep : v - kStep);
    playClick();
}

void VolumeSlider::Louder() {
    const int v = volume();
    // Goes to the next multiple of ten above: 35 gives 35 - 5 + 10 = 40, and 40 gives 50.
    setVolume(v - v % kStep + kStep);
    playClick();
}

void VolumeSlider::pointAt(const engine::PointerData& d) {
    engine::PointerArea* area = track.get();
    if (!area) return;
    const auto& ui = engine().service<engine::UiSystem>();
    const engine::UiSystem::Node* node = ui.nodeOf(area->gameObject());
    if (!node) return;
    const engine::UiRect r = ui.toScreen(node->world);
    if (r.width() <= 0) return;
    // On a track from x 100 to 500, a pointer at 250 gives 0.375, which rounds to 38. A drag may
    // leave the track: beyond either end the result stays at 0 or 100.
    const float t = std::clamp((d.position.x - r.min.x) / r.width(), 0.f, 1.f);
    setVolume(static_cast<int>(std::lround(t * 100.f)));
}

void VolumeSlider::show() {
    const int v = volume();
    if (engine::Image* f = fill.get()) f->fillAmount = static_cast<float>(v) / 100.f;
    setText(valueLabel, std::to_string(v) + "%");
}

}  // namespace game
