/*
 * Converts between controller button or axis names and the engine's numbers, using two tables in
 * which an entry's position is its number.
 */
#include "engine/input/gamepad.h"

namespace engine {

namespace {
// Must keep the order of PadButton: "LB" sits at index 9, the value of PadLB. The static_assert
// below compares only the counts, so swapped names would still compile.
constexpr std::string_view kButtonNames[] = {"A",  "B",  "X",  "Y",  "Back", "Guide", "Start", "LS",
                                             "RS", "LB", "RB", "Up", "Down", "Left",  "Right"};
constexpr std::string_view kAxisNames[] = {"LX", "LY", "RX", "RY", "LT", "RT"};
static_assert(std::size(kButtonNames) == PadButtonCount && std::size(kAxisNames) == PadAxisCount);
}  // namespace

int padButtonByName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kButtonNames); ++i)
        if (kButtonNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string padButtonName(int button) {
    // Any number outside the table gives an empty string.
    if (button < 0 || static_cast<std::size_t>(button) >= std::size(kButtonNames)) return {};
    return std::string(kButtonNames[static_cast<std::size_t>(button)]);
}

int padAxisByName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kAxisNames); ++i)
        if (kAxisNames[i] == name) return static_cast<int>(i);
    return -1;
}

bool padAxisIsTrigger(int axis) {
    return axis == PadLT || axis == PadRT;
}

}  // namespace engine
