#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

// One keyframe: at `time` seconds into the clip, the property has `value` (a position, a
// scale, Euler angles in degrees, or for "active" x > 0.5 meaning active).
struct AnimKey {
    float time = 0;
    Vec3 value{0.f};
    void reflect(FieldVisitor& v) {
        CP_FIELD(v, time);
        CP_FIELD(v, value);
    }
};

// Keyframes of one property of the animator's object or of a descendant.
struct AnimTrack {
    std::string path;                   // "" or "." for the animator's own object, else "Child/Grandchild"
    std::string property = "position";  // "position", "rotation", "scale" (all local) or "active"
    std::vector<AnimKey> keys;          // in time order
    void reflect(FieldVisitor& v) {
        CP_FIELD(v, path);
        CP_FIELD(v, property);
        CP_FIELD(v, keys);
    }
};

// A state plays its clip: the tracks over `length` seconds of game time, once or looping.
struct AnimState {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    void reflect(FieldVisitor& v) {
        CP_FIELD(v, name);
        CP_FIELD(v, length);
        CP_FIELD(v, loop);
        CP_FIELD(v, tracks);
    }
};

// Leave state `from` ("" = from any other state) for `to` when the boolean `parameter` equals
// `value`, and/or (with `atEnd`) once the current clip has played to its end.
struct AnimTransition {
    std::string from;
    std::string to;
    std::string parameter;
    bool value = true;
    bool atEnd = false;
    void reflect(FieldVisitor& v) {
        CP_FIELD(v, from);
        CP_FIELD(v, to);
        CP_FIELD(v, parameter);
        CP_FIELD(v, value);
        CP_FIELD(v, atEnd);
    }
};

struct AnimParameter {
    std::string name;
    bool value = false;
    void reflect(FieldVisitor& v) {
        CP_FIELD(v, name);
        CP_FIELD(v, value);
    }
};

// A small state machine of keyframed clips driven by boolean parameters. Each time it is
// enabled it enters `entry` (default: the first state) at time 0; parameters keep their values.
// Per frame, in game time (so a time scale of 0 holds it): take the first transition that
// applies (at most one a frame), advance the clip, then pose the animated objects.
class Animator : public Behaviour {
  public:
    Animator() = default;
    // A copy takes the definition and parameter values, never the running state or the
    // resolved targets (those belong to the original's objects).
    Animator(const Animator& o)
        : Behaviour(o),
          states_(o.states_),
          transitions_(o.transitions_),
          parameters_(o.parameters_),
          entry_(o.entry_) {}

    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, states_);
        CP_FIELD(v, transitions_);
        CP_FIELD(v, parameters_);
        CP_FIELD(v, entry_);
    }

    // Setting an undeclared parameter declares it.
    void setBool(std::string_view name, bool value);
    // False for an undeclared parameter.
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // The state playing, or "" when there is none (no states, or never enabled).
    std::string currentState() const;
    bool isInState(std::string_view name) const { return current_ >= 0 && currentState() == name; }
    // Seconds into the current state's clip.
    float stateTime() const { return time_; }
    // Jump to a state at time 0 and pose it; false if there is no such state.
    bool play(std::string_view state);

    std::vector<AnimState>& states() { return states_; }
    std::vector<AnimTransition>& transitions() { return transitions_; }

    void onEnable() override;
    void update() override;

    // Value of a track at time t (keys held before the first and after the last; linear between).
    static Vec3 sample(const AnimTrack& track, float t);

  private:
    int findState(std::string_view name) const;
    void enter(int state);
    void pose();
    GameObject* target(std::size_t stateIndex, std::size_t track);

    std::vector<AnimState> states_;
    std::vector<AnimTransition> transitions_;
    std::vector<AnimParameter> parameters_;
    std::string entry_;

    int current_ = -1;
    float time_ = 0;
    bool resolved_ = false;
    std::vector<std::vector<Ref<GameObject>>> targets_;  // per state, per track
};

}  // namespace engine
