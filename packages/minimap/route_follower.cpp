#include "packages/minimap/route_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace minimap {

namespace {

constexpr float kKmh = 3.6f;

engine::Vec3 flat(engine::Vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : engine::Vec3(0.f);
}

// Signed angle in degrees from `a` to `b` about +Y, positive turning right (from +Z to +X).
float turnAngle(engine::Vec3 a, engine::Vec3 b) {
    return glm::degrees(std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z));
}

}  // namespace

float RouteFollower::turnLimit(const RoutePath& path, float speedMs) const {
    // The slowest speed that a turn within braking reach allows here.
    const float reach = speedMs * speedMs / (2 * deceleration) + 15.f;
    const engine::Vec3 now = path.directionAt(path.progress() + 1.f);
    float limit = cruiseSpeed / kKmh;
    for (float d = 2.f; d <= reach; d += 2.f) {
        const float s = path.progress() + d;
        if (s >= path.length()) break;
        const float bend = std::abs(turnAngle(now, path.directionAt(s)));
        if (bend < 15.f) continue;
        const float vTurn = glm::mix(cruiseSpeed, turnSpeed, std::min(1.f, (bend - 15.f) / 75.f)) / kKmh;
        limit = std::min(limit, std::sqrt(vTurn * vTurn + 2 * deceleration * std::max(0.f, d - 4.f)));
    }
    return limit;
}

vehicles::DriveInput RouteFollower::drive(RoutePath& path, const Pose& pose, float gap) {
    vehicles::DriveInput in;
    if (path.empty()) {
        arrived_ = true;
        in.handbrake = true;
        return in;
    }
    path.advance(pose.position);
    const float speedMs = pose.speedKmh / kKmh;
    const float left = path.remaining();
    arrived_ = left <= arriveDistance;

    // Steering: towards a point further ahead the faster the car goes, never past the end.
    const float look = std::clamp(4.f + std::abs(speedMs) * 0.6f, 5.f, 16.f);
    engine::Vec3 aimAt = path.pointAt(std::min(path.progress() + look, path.length()));
    engine::Vec3 toAim = flat(aimAt - pose.position);
    if (glm::length(toAim) < 0.5f) toAim = path.directionAt(path.length());
    aim_ = toAim;
    const engine::Vec3 forward = flat(pose.forward);
    in.steer = std::clamp(turnAngle(forward, toAim) / maxSteerAngle, -1.f, 1.f);

    // Speed: the lowest of cruising, the turns ahead, the end and the gap ahead.
    float v = turnLimit(path, std::max(speedMs, 0.f));
    v = std::min(v, std::sqrt(2 * deceleration * std::max(0.f, left - arriveDistance * 0.5f)));
    if (gap >= 0) v = std::min(v, std::sqrt(2 * deceleration * std::max(0.f, gap - stopGap)));
    // A sharp heading error (the start of a U-turn) is taken at a crawl.
    if (std::abs(turnAngle(forward, toAim)) > 60.f) v = std::min(v, turnSpeed * 0.5f / kKmh);
    target_ = v * kKmh;

    if (arrived_ || (v < 0.3f && std::abs(speedMs) < 0.5f)) {
        // Held still: the brake at rest would reverse.
        in.throttle = 0;
        in.brake = 0;
        in.handbrake = true;
        if (arrived_) in.steer = 0;
        return in;
    }
    const float error = v - speedMs;  // m/s
    if (error > 0) {
        in.throttle = std::clamp(error / 3.f, 0.f, 1.f);
    } else if (error < -0.6f) {
        in.brake = std::clamp(-error / 4.f, 0.f, 1.f);
    }
    return in;
}

RouteFollower::Pose poseOf(const engine::GameObject& vehicle) {
    RouteFollower::Pose pose;
    const engine::Transform& t = vehicle.transform();
    pose.position = t.position();
    pose.forward = t.forward();
    if (const auto* rb = vehicle.getComponent<engine::Rigidbody>())
        pose.speedKmh = glm::dot(rb->velocity(), pose.forward) * kKmh;
    return pose;
}

float gapAhead(engine::Engine& e, const engine::GameObject& vehicle, engine::Vec3 direction, float range) {
    auto& physics = e.service<engine::PhysicsWorld>();
    const engine::Vec3 dir = flat(direction);
    if (glm::length(dir) < 0.5f) return -1;
    const engine::Rigidbody* own = vehicle.getComponent<engine::Rigidbody>();
    engine::Vec3 origin = vehicle.transform().position() + engine::Vec3(0.f, 0.7f, 0.f);
    float travelled = 0;
    // Step past our own body: the ray starts inside it.
    for (int i = 0; i < 4 && travelled < range; ++i) {
        const auto hit = physics.raycast(origin, dir, range - travelled);
        if (!hit) return -1;
        travelled += hit->distance;
        if (hit->rigidbody && hit->rigidbody != own) {
            // The gap counts from our front, about half a car ahead of the centre.
            return std::max(0.f, travelled - 2.5f);
        }
        if (!hit->rigidbody) return -1;  // a wall or a building: not traffic
        origin = hit->point + dir * 0.05f;
        travelled += 0.05f;
    }
    return -1;
}

}  // namespace minimap
