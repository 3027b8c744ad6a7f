#pragma once
// The touch-input behaviour on each on-screen driving control (an engine Button). It reads
// which of the player's pointers and fingers hold the control; switched off (disabled), the
// control still clicks but drives nothing, which the in-level walk-through relies on.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace vehicles {

class TouchInput : public engine::Behaviour {
  public:
    // What the control asks of the vehicle while held.
    enum class Role { Left = 0, Right = 1, Accelerate = 2, Brake = 3, Wheel = 4 };

    // The state of the control this frame.
    struct Press {
        bool held = false;
        int pointerId = -2;        // -1 the mouse, 0.. a finger
        engine::Vec2 position{0};  // screen pixels, top-left origin, y down
        bool began = false;        // the hold started this frame
    };

    Role role = Role::Accelerate;
    // A finger that went down on the control keeps it until lifted, wherever it moves (the
    // wheel). Otherwise a finger holds the control while it is over it, so sliding from one
    // button to the next switches between them.
    bool capture = false;
    // The control's look while held (the graphic's own colour otherwise).
    engine::Color heldColor{1.f, 0.85f, 0.35f, 1.f};

    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, role);
        CP_FIELD(v, capture);
        CP_FIELD(v, heldColor);
    }
    void onDisable() override { release(); }

    // Reads the pointers now (called once a frame by the controls that own it). A control
    // switched off, hidden, locked or without a button is never held.
    Press sample();
    const Press& last() const { return last_; }

  private:
    void release();
    void showHeld(bool held);

    Press last_;
    int captured_ = kNone;
    static constexpr int kNone = -2;
    engine::Color idle_{1.f};
    bool idleKnown_ = false;
};

}  // namespace vehicles
