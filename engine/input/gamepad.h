#pragma once
// The first game controller as the engine sees it: buttons and axes in the engine's own
// numbering (the platform maps its controller layout onto it), and the names scripts and
// settings use for them.
#include <array>
#include <string>
#include <string_view>

namespace engine {

enum PadButton {
    PadA = 0,
    PadB = 1,
    PadX = 2,
    PadY = 3,
    PadBack = 4,
    PadGuide = 5,
    PadStart = 6,
    PadLeftStick = 7,
    PadRightStick = 8,
    PadLB = 9,
    PadRB = 10,
    PadUp = 11,
    PadDown = 12,
    PadLeft = 13,
    PadRight = 14,
    PadButtonCount
};
// Sticks -1..1 (down is positive y), triggers 0..1.
enum PadAxis { PadLX = 0, PadLY = 1, PadRX = 2, PadRY = 3, PadLT = 4, PadRT = 5, PadAxisCount };

struct GamepadState {
    static constexpr int kAxes = 8;
    static constexpr int kButtons = 16;
    bool connected = false;
    std::array<float, kAxes> axes{};  // -1..1
    std::array<bool, kButtons> buttons{};
};
static_assert(PadButtonCount <= GamepadState::kButtons && PadAxisCount <= GamepadState::kAxes);

// "A", "B", "X", "Y", "Back", "Guide", "Start", "LS", "RS", "LB", "RB", "Up", "Down", "Left",
// "Right"; -1 for any other name.
int padButtonByName(std::string_view name);
std::string padButtonName(int button);
// "LX", "LY", "RX", "RY", "LT", "RT"; -1 for any other name.
int padAxisByName(std::string_view name);
bool padAxisIsTrigger(int axis);

}  // namespace engine
