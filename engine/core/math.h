#pragma once
// Vector and rotation types of the engine. Space: Y up, +Z forward, +X right.
// Euler angles are degrees (x pitch, y heading, z roll), applied roll, then pitch, then heading.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Colour as red, green, blue, alpha in 0..1.
using Color = glm::vec4;

inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

Quat quatFromEuler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 eulerFromQuat(Quat q);
// Rotation that turns +Z to face `forward`, keeping `up` as close to up as possible.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
// Heading in degrees [0, 360) of a rotation: its turn about Y.
float headingOf(Quat q);

// A critically damped approach of `target` within about `smoothTime` seconds (cameras following
// what they watch); `velocity` is the caller's state between calls. Never overshoots.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// An angle in degrees as the short way round, in [-180, 180): the turn between two headings.
float wrapDegrees(float deg);
// The same for an angle in degrees, the short way round.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace engine
