/*
 * Counts game time into minutes and seconds while playfirst is set, and shows both on two text
 * labels. start fills the labels from the fields, update advances them each frame, and stop ends
 * the count and stores min and Seconds.
 */
#include "game/gameplay/mission_clock.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/graphics.h"
#include "game/core/progress_keys.h"

namespace game {

void Clock::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, timersec);
    CP_FIELD(v, timermin);
    CP_FIELD(v, min);
    CP_FIELD(v, sec);
    CP_FIELD(v, playfirst);
}

static std::string decimal(float value) {
    // to_string gives six decimals: "7.500000" becomes "7.5", and "3.000000" is cut to "3." and
    // then to "3".
    std::string s = std::to_string(value);
    // Shortest form of a float: no trailing zeros, no dangling point.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void Clock::start() {
    instance() = engine::Ref<Clock>(this);
    if (engine::Text* t = timersec.get()) t->text = decimal(sec);
    if (engine::Text* t = timermin.get()) t->text = std::to_string(min);
}

void Clock::update() {
    if (!playfirst) return;
    sec += static_cast<float>(engine().time().deltaTime);
    Seconds = static_cast<int>(sec);
    if (engine::Text* t = timersec.get()) t->text = std::to_string(Seconds);
    // The stored format's minute is 59 seconds long.
    if (Seconds == 59) {
        ++min;
        sec = 0;
        // Cleared together with sec, so a stop before the next update stores 0 and not 59.
        Seconds = 0;
        if (engine::Text* t = timermin.get()) t->text = std::to_string(min);
    }
}

void Clock::stop() {
    playfirst = false;
    engine().prefs().setInt(keys::Min, min);
    engine().prefs().setInt(keys::Sec, Seconds);
}

}  // namespace game
