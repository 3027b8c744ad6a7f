#pragma once
// What keeps a following camera out of things: the ball around the lens that holds the camera's
// near-plane rectangle, swept from a point by the followed vehicle out to where the camera wants
// to stand, stopping at the first collider that is not the vehicle's own (static geometry,
// traffic, other vehicles). Thin props (lamp posts, signs, tree trunks: colliders tagged
// `kThinPropTag`) never stop it; their drawings fade near the lens instead.
#include <algorithm>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class Camera;
class GameObject;
class PhysicsWorld;
}  // namespace engine

namespace vehicles {

inline constexpr std::string_view kThinPropTag = "ThinProp";

// The radius of the ball around the lens that holds its near-plane rectangle (corners
// included) at the screen's aspect, plus `margin`.
float lensRadius(const engine::Camera& cam, float aspect, float margin);
// The screen's width over height as the renderer knows it (16:9 without one).
float screenAspect(const engine::Camera& cam);

class LensSweep {
  public:
    // `own`: the followed vehicle; colliders under it (its body and any child's) are ignored.
    LensSweep(engine::PhysicsWorld& world, const engine::GameObject* own, float radius);

    // How far from `from` towards `to` the lens ball may go before it touches a collider.
    float reach(engine::Vec3 from, engine::Vec3 to) const;
    // The pivot the camera swings round: `above` metres over `from`, or less under a ceiling.
    engine::Vec3 raise(engine::Vec3 from, float above) const;

  private:
    engine::PhysicsWorld& world_;
    const engine::GameObject* own_;
    float radius_;
};

// The lens's distance from its pivot this frame: in at once to `allowed` (never show the inside
// of anything), out again towards it at `outSpeed` metres a second; `snap` takes `allowed`.
inline float easeReach(float current, float allowed, float outSpeed, float dt, bool snap) {
    return snap || allowed < current ? allowed : std::min(allowed, current + outSpeed * dt);
}

// A trailing camera's pull-in along its line of sight: each frame the eye goes from where the
// camera wants to stand in towards the point it looks at, as far as keeps the lens clear of all
// but the followed vehicle, at once, and eases back out. The first frame takes the clear reach.
class LensPull {
  public:
    // Where the eye stands this frame; it also tells `cam` the point it follows (for the
    // thin-prop fade). Without a physics world, or looking from the point itself, `wanted`.
    engine::Vec3 eye(engine::Camera& cam, const engine::GameObject& own, engine::Vec3 focus,
                     engine::Vec3 wanted, float outSpeed, float dt);
    // Whether this frame's eye stands nearer than the camera wanted.
    bool pulledIn() const { return pulledIn_; }

  private:
    float reach_ = -1;  // metres from the focus; negative until first placed
    bool pulledIn_ = false;
};

// The object of a collider (other than `own`'s and thin props) that the camera's near-plane
// rectangle touches at its present pose, or null: a check for tests and scripts, independent of
// the sweep. Valid for the current frame.
const engine::GameObject* nearPlaneTouch(engine::PhysicsWorld& world, const engine::Camera& cam, float aspect,
                                         const engine::GameObject* own);

}  // namespace vehicles
