/*
 * Converts between Euler degrees and quaternions, builds facing rotations, and eases values toward
 * a target over time. quatFromEuler and eulerFromQuat rely on the same axis order, so a change to
 * one must be matched in the other.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    // fmod keeps the sign, so -90 becomes 270 here.
    if (r < 0.f) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    // Tiny negative values from rounding read as 0, not 359.99.
    if (std::abs(r - 360.f) < 1e-4f || std::abs(r) < 1e-4f) r = 0.f;
    return r;
}
}  // namespace

Quat quatFromEuler(Vec3 d) {
    const Vec3 r = glm::radians(d);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 eulerFromQuat(Quat q) {
    // Inverse of R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R[1][2] (row 1, col 2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    // Near a pitch of 90 or -90 both atan2 arguments for heading approach zero, and heading and
    // roll can't be told apart.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into heading.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // When forward is parallel to up the cross product vanishes; looking straight up, this gives
    // +X as right.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float headingOf(Quat q) {
    return eulerFromQuat(q).y;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // A zero, negative or NaN step leaves value and velocity untouched.
    if (!(dt > 0)) return current;
    const float omega = 2.f / std::max(1e-4f, smoothTime);
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Catches overshoot from either side: going from 0 to 10, an out of 10.2 becomes 10 and motion
    // stops.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// The result lies in [-180, 180), so 180 itself becomes -180.
float wrapDegrees(float deg) {
    deg = std::fmod(deg + 180.f, 360.f);
    if (deg < 0) deg += 360.f;
    return deg - 180.f;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // Takes the short way round: 350 to 10 aims at 370, so the result isn't wrapped and can pass
    // 360.
    return smoothDamp(current, current + wrapDegrees(target - current), velocity, smoothTime, dt);
}

}  // namespace engine
