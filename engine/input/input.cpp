/*
 * Collects input events as they are reported and turns them into one consistent state per frame.
 * The queue functions drop unusable values and append the rest to a queue; onInput then clears the
 * previous frame's results, takes the whole queue and applies it in arrival order. The queries
 * read only that applied state, so an event queued after onInput shows up in the next frame. Held
 * keys, positions and stick values carry over between frames, while presses, releases, deltas and
 * the wheel cover a single frame.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

Input::Input(Engine& e) : Service(e) {}

const std::set<std::string, std::less<>>& Input::keyNames() {
    // Built once, on the first call; later calls return the same set.
    static const std::set<std::string, std::less<>> kNames = [] {
        std::set<std::string, std::less<>> s = {
            "Up",           "Down",    "Left",      "Right",     "Space",      "Escape",
            "Return",       "Tab",     "Backspace", "Delete",    "Insert",     "Home",
            "End",          "PageUp",  "PageDown",  "LeftShift", "RightShift", "LeftControl",
            "RightControl", "LeftAlt", "RightAlt",  "Back",      "Menu"};
        for (char c = 'A'; c <= 'Z'; ++c) s.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) s.insert(std::string(1, c));
        for (const char* f : {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"})
            s.insert(f);
        return s;
    }();
    return kNames;
}

bool Input::isKeyName(std::string_view name) {
    return keyNames().count(name) > 0;
}

void Input::queueKey(std::string name, bool down) {
    Queued q;
    q.kind = Queued::Key;
    q.name = std::move(name);
    q.down = down;
    queue_.push_back(std::move(q));
}

void Input::queuePointer(PointerAction action, Vec2 screenPos) {
    // A NaN stored as the position would also spoil the next frame's delta, which is measured from
    // it.
    if (!finite(screenPos)) return;
    Queued q;
    q.kind = Queued::Pointer;
    q.action = action;
    q.pos = screenPos;
    queue_.push_back(q);
}

void Input::queueTouch(int id, PointerAction action, Vec2 screenPos) {
    // The lower bound also keeps finger ids apart from -1, the id onInput gives to pointer events.
    if (id < 0 || id >= kMaxTouches || !finite(screenPos)) return;
    Queued q;
    q.kind = Queued::Finger;
    q.index = id;
    q.action = action;
    q.pos = screenPos;
    queue_.push_back(q);
}

void Input::queueGamepadAxis(int axis, float value) {
    // onInput indexes the axes array with this number unchecked, so the range has to be enforced
    // here.
    if (axis < 0 || axis >= GamepadState::kAxes || !std::isfinite(value)) return;
    Queued q;
    q.kind = Queued::Axis;
    q.index = axis;
    q.value = std::clamp(value, -1.f, 1.f);
    queue_.push_back(q);
}

void Input::queueGamepadButton(int button, bool down) {
    if (button < 0 || button >= GamepadState::kButtons) return;
    Queued q;
    q.kind = Queued::Button;
    q.index = button;
    q.down = down;
    queue_.push_back(q);
}

void Input::queueGamepadConnected(bool connected) {
    Queued q;
    q.kind = Queued::Pad;
    q.down = connected;
    queue_.push_back(q);
}

void Input::queueScreenSize(int width, int height) {
    // A zero or negative size is dropped, so the last usable one stays in force.
    if (width <= 0 || height <= 0) return;
    Queued q;
    q.kind = Queued::Screen;
    q.w = width;
    q.h = height;
    queue_.push_back(q);
}

void Input::queueWheel(float notches) {
    if (!std::isfinite(notches) || notches == 0) return;
    Queued q;
    q.kind = Queued::Wheel;
    q.value = notches;
    queue_.push_back(q);
}

void Input::onInput() {
    wheel_ = 0;
    pressed_.clear();
    released_.clear();
    pointerPressed_ = pointerReleased_ = false;
    events_.clear();
    // Fingers lifted last frame are gone; the others stand still until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0.f);
    }
    // The previous frame's final position becomes the base for the delta computed after the loop,
    // which is therefore the net movement over the batch.
    pointerPrev_ = pointerPos_;

    std::vector<Queued> batch;
    // Swapping empties queue_ before the listener runs, so anything queued from inside it waits
    // for the next frame instead of changing the batch being walked.
    batch.swap(queue_);
    if (listener_) listener_(batch);
    for (const Queued& q : batch) {
        switch (q.kind) {
            case Queued::Key:
                if (q.down) {
                    // Only a change from up to down counts as a press, so repeated downs of a held
                    // key are ignored. A down and an up in one batch leave the key in both
                    // pressed_ and released_, but not in held_.
                    if (held_.insert(q.name).second) pressed_.insert(q.name);
                } else if (held_.erase(q.name)) {
                    released_.insert(q.name);
                }
                break;
            case Queued::Pointer:
                pointerPos_ = q.pos;
                if (q.action == PointerAction::Down && !pointerHeld_) {
                    pointerHeld_ = true;
                    pointerPressed_ = true;
                } else if (q.action == PointerAction::Up && pointerHeld_) {
                    pointerHeld_ = false;
                    pointerReleased_ = true;
                }
                events_.push_back({-1, q.action, q.pos});
                break;
            case Queued::Finger:
                applyFinger(q);
                break;
            case Queued::Axis:
                gamepad_.axes[static_cast<std::size_t>(q.index)] = q.value;
                break;
            case Queued::Button:
                gamepad_.buttons[static_cast<std::size_t>(q.index)] = q.down;
                break;
            case Queued::Pad:
                gamepad_.connected = q.down;
                // Clears every axis and button, so a stick pushed over at the moment of
                // disconnecting does not stay pushed.
                if (!q.down) gamepad_ = {};
                break;
            case Queued::Screen:
                width_ = q.w;
                height_ = q.h;
                break;
            case Queued::Wheel:
                // Wheel events add up: 1 and then 2 in one batch read as 3.
                wheel_ += q.value;
                break;
        }
    }
    pointerDelta_ = pointerPos_ - pointerPrev_;
}

// Advances one finger's record. Ignored actions return early and so add nothing to events_.
void Input::applyFinger(const Queued& q) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == q.index; });
    if (q.action == PointerAction::Down) {
        if (it != touches_.end() && it->phase != TouchPhase::Ended) return;  // already down
        // The finger was lifted and put down again within one batch. The new touch replaces the
        // ended one, but events_ still lists both.
        if (it != touches_.end()) touches_.erase(it);
        touches_.push_back({q.index, q.pos, Vec2(0.f), TouchPhase::Began});
    } else {
        if (it == touches_.end() || it->phase == TouchPhase::Ended) return;  // not down: ignored
        // Summed over the batch: x moving from 10 to 14 to 20 gives 4 + 6 = 10. A finger that
        // began this frame keeps the Began phase even if it also moves, so its start is not
        // hidden.
        it->delta += q.pos - it->position;
        it->position = q.pos;
        if (q.action == PointerAction::Up)
            it->phase = TouchPhase::Ended;
        else if (it->phase != TouchPhase::Began)
            it->phase = TouchPhase::Moved;
    }
    events_.push_back({q.index, q.action, q.pos});
}

// The pointer refers into touches_, so it must not be kept past the next onInput, which erases and
// adds elements. A finger lifted this frame is still found, with phase Ended.
const Touch* Input::touch(int id) const {
    for (const auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

bool Input::anyPointerHeld() const {
    if (pointerHeld_) return true;
    return std::any_of(touches_.begin(), touches_.end(),
                       [](const Touch& t) { return t.phase != TouchPhase::Ended; });
}

float Input::mouseX() const {
    // The first touch stands in only when the pointer is neither held nor just released; the
    // release frame still reports the pointer's own last movement.
    if (!pointerHeld_ && !pointerReleased_ && !touches_.empty())
        return touches_.front().delta.x / kPixelsPerAxisUnit;
    return pointerDelta_.x / kPixelsPerAxisUnit;
}

float Input::axis(std::string_view name) const {
    if (name == "Mouse X") return mouseX();
    // Screen y grows downwards; the axis grows upwards.
    if (name == "Mouse Y") return -pointerDelta_.y / kPixelsPerAxisUnit;
    // Opposite keys cancel out: with A and D both held, v is -1 + 1 = 0, and the caller then falls
    // back to the stick.
    auto keys = [this](const char* neg1, const char* neg2, const char* pos1, const char* pos2) {
        float v = 0;
        if (key(neg1) || key(neg2)) v -= 1;
        if (key(pos1) || key(pos2)) v += 1;
        return v;
    };
    if (name == "Horizontal") {
        const float k = keys("A", "Left", "D", "Right");
        return k != 0 ? k : gamepad_.axes[0];
    }
    if (name == "Vertical") {
        const float k = keys("S", "Down", "W", "Up");
        // Stick y is positive downwards, so it is negated to match W and Up giving +1.
        return k != 0 ? k : -gamepad_.axes[1];
    }
    return 0;
}

}  // namespace engine
