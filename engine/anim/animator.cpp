/*
 * Runs the clip state machine: it picks a state, advances that clip's clock and writes the sampled
 * key values to the animated objects. onEnable and play both go through enter, which only sets the
 * index and the clock, and then pose, which applies the result at once. update tests the
 * transitions against the parameters, moves the clock and poses again. pose reaches its objects
 * through target, which looks up the track paths on first use and keeps them in a table parallel
 * to the states and their tracks.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine {

void Animator::setBool(std::string_view name, bool value) {
    for (auto& p : parameters_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    parameters_.push_back({std::string(name), value});
}

bool Animator::getBool(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return p.value;
    return false;
}

bool Animator::hasParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return true;
    return false;
}

std::string Animator::currentState() const {
    // The upper bound matters because states() hands out the list for editing, so a stored index
    // may lie past its end.
    return current_ >= 0 && current_ < static_cast<int>(states_.size())
               ? states_[static_cast<std::size_t>(current_)].name
               : std::string();
}

int Animator::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::play(std::string_view state) {
    const int s = findState(state);
    if (s < 0) return false;
    enter(s);
    pose();
    return true;
}

void Animator::enter(int state) {
    current_ = state;
    time_ = 0;
}

void Animator::onEnable() {
    if (states_.empty()) return;
    // With no entry name the first state is used; a name that matches nothing logs a warning and
    // falls back to it too.
    int s = entry_.empty() ? 0 : findState(entry_);
    if (s < 0) {
        engine().log().warning("Animator on \"" + gameObject().name() + "\": no entry state \"" + entry_ +
                               "\"");
        s = 0;
    }
    enter(s);
    pose();
}

void Animator::update() {
    if (current_ < 0) return;
    const AnimState* state = &states_[static_cast<std::size_t>(current_)];
    // Judged on the time reached last frame, so a finished clip shows its end pose before an atEnd
    // transition leaves it. With length 1, a step from 0.98 to 1.03 is clamped to 1, and the next
    // update sees it as ended. A looping state never ends.
    const bool ended = !state->loop && time_ >= state->length;
    for (const auto& t : transitions_) {
        if (!t.from.empty() && t.from != state->name) continue;
        if (t.to == state->name) continue;  // never re-enter the state that plays
        if (t.atEnd && !ended) continue;
        // With both a parameter and atEnd set, both must hold.
        if (!t.parameter.empty() && getBool(t.parameter) != t.value) continue;
        if (t.parameter.empty() && !t.atEnd) continue;  // a transition needs a condition
        const int next = findState(t.to);
        // An unknown target is passed over, so later transitions in the list still get their
        // chance.
        if (next < 0) continue;
        enter(next);
        // The clock code below must use the new state's loop and length.
        state = &states_[static_cast<std::size_t>(current_)];
        break;
    }
    time_ += static_cast<float>(engine().time().deltaTime);
    // The remainder keeps the overshoot: length 2 and time 2.1 continue at 0.1. A looping clip of
    // length 0 takes the other branch, since fmod by zero would give NaN.
    if (state->loop && state->length > 0)
        time_ = std::fmod(time_, state->length);
    else if (time_ > state->length)
        time_ = state->length;
    pose();
}

Vec3 Animator::sample(const AnimTrack& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return Vec3{0.f};
    if (t <= k.front().time) return k.front().value;
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (t < k[i].time) {
            const float span = k[i].time - k[i - 1].time;
            // Keys at 1 and 3 with t = 1.5 give f = 0.25, a quarter of the way to the later key.
            const float f = span > 0 ? (t - k[i - 1].time) / span : 1.f;
            return glm::mix(k[i - 1].value, k[i].value, f);
        }
    }
    return k.back().value;
}

GameObject* Animator::target(std::size_t stateIndex, std::size_t track) {
    if (!resolved_) {
        // Resolved once, on this copy's own objects.
        resolved_ = true;
        targets_.assign(states_.size(), {});
        for (std::size_t s = 0; s < states_.size(); ++s)
            for (const auto& tr : states_[s].tracks) {
                // A missing child still gets an entry, so that indices in targets_ stay in step
                // with the tracks.
                GameObject* o =
                    tr.path.empty() || tr.path == "." ? &gameObject() : gameObject().findChild(tr.path);
                if (!o)
                    engine().log().warning("Animator on \"" + gameObject().name() + "\": no child \"" +
                                           tr.path + "\"");
                if (tr.property != "position" && tr.property != "rotation" && tr.property != "scale" &&
                    tr.property != "active")
                    engine().log().warning("Animator on \"" + gameObject().name() +
                                           "\": unknown property \"" + tr.property +
                                           "\" (position, rotation, scale or active)");
                targets_[s].push_back(Ref<GameObject>(o));
            }
    }
    // The table is built once, so states or tracks added afterwards have no entry and yield null.
    if (stateIndex >= targets_.size() || track >= targets_[stateIndex].size()) return nullptr;
    return targets_[stateIndex][track].get();
}

// Needs a valid current_: callers enter a state first or return when it is negative.
void Animator::pose() {
    const auto s = static_cast<std::size_t>(current_);
    const AnimState& state = states_[s];
    for (std::size_t i = 0; i < state.tracks.size(); ++i) {
        const AnimTrack& tr = state.tracks[i];
        GameObject* o = target(s, i);
        if (!o || tr.keys.empty()) continue;
        if (tr.property == "active") {
            // Held, not blended: the last key at or before t.
            bool on = tr.keys.front().value.x > 0.5f;
            for (const auto& k : tr.keys)
                if (k.time <= time_) on = k.value.x > 0.5f;
            if (o->activeSelf() != on) o->setActive(on);
            continue;
        }
        const Vec3 v = sample(tr, time_);
        if (tr.property == "position")
            o->transform().setLocalPosition(v);
        else if (tr.property == "rotation")
            o->transform().setLocalEulerAngles(v);
        else if (tr.property == "scale")
            o->transform().setLocalScale(v);
    }
}

}  // namespace engine
