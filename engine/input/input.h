#pragma once
// Keys, the primary pointer, touches, a gamepad and the screen size, as the game reads them
// during a frame. Everything arrives through a queue (from the platform or from scenario
// commands) that is applied at the start of the next frame, so a run is deterministic.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/service.h"
#include "engine/input/gamepad.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };
enum class PointerAction { Down, Move, Up };

// One finger on the screen. Positions are screen pixels, origin top-left, y down.
struct Touch {
    int id = 0;
    Vec2 position{0.f};
    Vec2 delta{0.f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// One pointer or finger event as it was applied this frame, in order. The UI input module
// replays these so that a press and a release in the same frame still make a click.
struct PointerEvent {
    int pointerId = -1;  // -1 the primary pointer (mouse), 0.. a finger
    PointerAction action = PointerAction::Down;
    Vec2 position{0.f};
};

class Input : public Service {
  public:
    // Pixels of horizontal pointer movement that make one unit of the "Mouse X" axis.
    static constexpr float kPixelsPerAxisUnit = 10.f;
    static constexpr int kMaxTouches = 10;

    explicit Input(Engine& e);

    // ---- queued from outside a frame (or from the platform); applied at the next frame's start
    void queueKey(std::string name, bool down);
    void queuePointer(PointerAction action, Vec2 screenPos);
    void queueTouch(int id, PointerAction action, Vec2 screenPos);
    void queueGamepadAxis(int axis, float value);
    void queueGamepadButton(int button, bool down);
    void queueGamepadConnected(bool connected);
    void queueScreenSize(int width, int height);
    // Mouse wheel notches (positive: away from the player, "up").
    void queueWheel(float notches);
    // The frame's input phase: ends the previous frame's presses and applies the queue.
    void onInput() override;

    // ---- keys by name ("W", "Space", "Escape", "F11", ...)
    bool key(std::string_view name) const { return held_.count(std::string(name)) > 0; }
    bool keyPressed(std::string_view name) const { return pressed_.count(std::string(name)) > 0; }
    bool keyReleased(std::string_view name) const { return released_.count(std::string(name)) > 0; }
    // Every key that went down this frame (a binding waiting for its key reads them).
    const std::set<std::string>& keysPressed() const { return pressed_; }
    // Whether `name` is a key this engine knows; all of them.
    static bool isKeyName(std::string_view name);
    static const std::set<std::string, std::less<>>& keyNames();

    // ---- the primary pointer (mouse button 0)
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerPressed() const { return pointerPressed_; }    // went down this frame
    bool pointerReleased() const { return pointerReleased_; }  // went up this frame
    Vec2 pointerPosition() const { return pointerPos_; }
    Vec2 pointerDelta() const { return pointerDelta_; }
    // Mouse wheel notches turned this frame (positive: up).
    float wheel() const { return wheel_; }
    // Held by the mouse or by any finger.
    bool anyPointerHeld() const;
    // Horizontal pointer movement this frame in axis units ("Mouse X"): the mouse's, or the
    // first finger's when no mouse button is held.
    float mouseX() const;
    float axis(std::string_view name) const;  // "Mouse X", "Mouse Y", "Horizontal", "Vertical"

    // ---- touches: fingers down this frame, in the order they went down
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* touch(int id) const;

    const GamepadState& gamepad() const { return gamepad_; }

    // Pointer and finger events of this frame, in the order they were queued.
    const std::vector<PointerEvent>& pointerEvents() const { return events_; }

    // ---- screen size in pixels (1920 x 1080 until the platform says otherwise)
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    Vec2 screenSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Dots per inch of the screen, 0 when unknown.
    float screenDpi() const { return dpi_; }
    void setScreenDpi(float dpi) { dpi_ = dpi > 0 ? dpi : 0; }

    // One queued input: a key (name, down), the pointer (action, pos), a finger (index, action,
    // pos), a pad axis (index, value) or button (index, down), the pad plugged in or out (down),
    // the screen size (w, h) or wheel notches (value).
    struct Queued {
        enum Kind { Key, Pointer, Finger, Axis, Button, Pad, Screen, Wheel } kind = Key;
        std::string name;
        bool down = false;
        int index = 0;
        PointerAction action = PointerAction::Down;
        Vec2 pos{0.f};
        float value = 0;
        int w = 0, h = 0;
    };
    // Called in every frame's input phase with what it took from the queue, in order (empty on
    // a frame without input), before applying it: a session's recorder listens here.
    using Listener = std::function<void(const std::vector<Queued>&)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

  private:
    void applyFinger(const Queued& q);

    Listener listener_;
    std::vector<Queued> queue_;
    std::set<std::string> held_, pressed_, released_;
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
    Vec2 pointerPos_{0.f}, pointerPrev_{0.f}, pointerDelta_{0.f};
    float wheel_ = 0;
    std::vector<Touch> touches_;
    std::map<int, Vec2> touchPrev_;
    GamepadState gamepad_;
    std::vector<PointerEvent> events_;
    int width_ = 1920, height_ = 1080;
    float dpi_ = 0;
};

}  // namespace engine
