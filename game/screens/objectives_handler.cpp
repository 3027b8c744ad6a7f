/*
 * Turns the saved mode and level into a briefing, types it out letter by letter, and opens the
 * matching play screen. start reads the preferences into modeNo and Index, ShowObjectives builds
 * the full text in writer, and the typeOut routine feeds it back into the label over time.
 * TypeWriter runs the same routine on whatever text its own label already holds.
 */
#include "game/screens/objectives_handler.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/graphics.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/screens/screen_common.h"

namespace game {

namespace {

constexpr const char* kGround[10] = {
    "Drive the car to the City Center Police Station",
    "Drive the car to Central Parking and Collect Badges",
    "Drive The Car To Fuel Station and Collect Badges",
    "Drive the truck to the City Center Police Station",
    "Drive the Car Behind Protocol to Central Parking",
    "Ride Bike to the Central Parking and Collect Badges",
    "Ride Bike to Fuel Station and Load it in Truck, then goto Seaport",
    "Drive the The Truck, Go to Country Side Parking",
    "Drive Car, and Refill Fuel",
    "Load Car On Truck, Collect Badges and goto AirPort",
};

constexpr const char* kChinook[10] = {
    "Drive the car to the chinock parking",
    "Drive the chinock to Central Parking and Collect Rings",
    "Drive The Car To chinock parking and Collect Badges",
    "Drive the chinock and collect the Rings",
    "Drive the Car Park in the truck and drive the truck Park in the chinock",
    "Drive the chinock and collect the rings and park in Check Point",
    "Drive Car,Refill Fuel, and park in chinock",
    "Drive the chinock collect the Rings,and Go to Country Side Parking",
    "Load Car On Chincock, Collect Rings and goto AirPort",
    "Drive the chinock from Airport collect the Rings, and goto Port parking",
};

}  // namespace

// Both lists have ten entries, so the range check must change along with their length.
// ShowObjectives relies on the null for an unknown mode or level.
const char* objectiveText(int mode, int index) {
    if (index < 0 || index > 9) return nullptr;
    if (mode == 0) return kGround[index];
    if (mode == 1) return kChinook[index];
    return nullptr;
}

// The text is taken by value, so the suspended routine reads its own copy and later changes to the
// caller's writer do not reach it.
engine::Routine typeOut(engine::Ref<engine::Text> label, std::string writer) {
    // Sized for the whole briefing from the first letter: it does not shrink as it grows.
    if (engine::Text* t = label.get()) t->fitText = t->text + writer;
    for (char c : writer) {
        // The label is looked up again after each wait, since it can disappear while the routine
        // is suspended; typing then ends quietly.
        engine::Text* t = label.get();
        if (!t) co_return;
        t->text += c;
        co_await engine::waitSeconds(0.01);
    }
}

void ObjectivesHandler::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    CP_FIELD(v, ObjText);
    CP_FIELD(v, LevelNumber);
    CP_FIELD(v, Index);
    CP_FIELD(v, writer);
    CP_FIELD(v, modeNo);
}

void ObjectivesHandler::start() {
    engine::PrefStore& prefs = engine().prefs();
    modeNo = prefs.getInt(keys::Mode, 0);
    if (modeNo == 0) Index = prefs.getInt(keys::LevelNumber, 0);
    // Each mode stores its level under its own key. With a mode other than 0 or 1, Index keeps the
    // value it already had.
    if (modeNo == 1) Index = prefs.getInt(keys::LevelNumb, 0);
    // Index + 1 in 64 bits: a stored index at the top of the int range must not overflow.
    setText(LevelNumber, "Level " + std::to_string(static_cast<long long>(Index) + 1));
    ShowObjectives();
}

void ObjectivesHandler::ShowObjectives() {
    engine::Text* t = ObjText.get();
    if (!t) return;
    t->text.clear();
    t->text = kGreeting;
    const char* objective = objectiveText(modeNo, Index);
    // Without an objective the label stays at the greeting and nothing is typed.
    if (!objective) return;
    t->text += objective;
    writer = t->text;
    // typeOut appends to the label and sizes it for label text plus writer, so the label has to be
    // empty first or the briefing would appear twice.
    t->text.clear();
    startRoutine(PlayText());
}

engine::Routine ObjectivesHandler::PlayText() {
    return typeOut(ObjText, writer);
}

void ObjectivesHandler::StartGameplayScreen() {
    const int mode = engine().prefs().getInt(keys::Mode, 0);
    if (mode == 1) {
        Manager::StartGamePlayScreen();
    } else if (mode == 0) {
        // Indices 5 and 6 are the two "Ride Bike" objectives of the ground list, shown to the
        // player as levels 6 and 7.
        if (Index == 5 || Index == 6)
            Manager::StartBikeController();
        else
            Manager::StartGamePlayScreen();
    }
    playClick();
}

void TypeWriter::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, txt);
    CP_FIELD(v, writer);
}

void TypeWriter::TText() {
    // The label is taken from this component's own object, replacing any value txt held before.
    txt = engine::Ref<engine::Text>(gameObject().getComponent<engine::Text>());
    engine::Text* t = txt.get();
    if (!t) return;
    writer = t->text;
    t->text.clear();
    startRoutine(PlayText());
}

engine::Routine TypeWriter::PlayText() {
    return typeOut(txt, writer);
}

}  // namespace game
