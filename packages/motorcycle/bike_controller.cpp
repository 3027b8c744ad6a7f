#include "packages/motorcycle/bike_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicles/ground_probe.h"
#include "packages/vehicles/player_input.h"
#include "packages/vehicles/vehicle_parts.h"
#include "packages/vehicles/vehicle_scene.h"

namespace motorcycle {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr int kGears = 5;

float signedAngle(float deg) {
    deg = std::fmod(deg, 360.f);
    if (deg > 180.f) deg -= 360.f;
    if (deg < -180.f) deg += 360.f;
    return deg;
}

// Where along the tyre (shares of its radius, ahead of the hub) the wheel looks for the ground.
constexpr float kTyreSamples[] = {-0.9f, -0.6f, -0.3f, 0.f, 0.3f, 0.6f, 0.9f};
// How far the push of a tyre on an edge leans from the ground's normal towards the hub.
constexpr float kEdgePushBack = 0.3f;
// How far above a wheel's ray a surface it sank into may stand and still carry it.
constexpr float kBuriedReach = 0.5f;
// Most slope the body pitches to between its tyres (a kerb under one wheel is a short one).
constexpr float kMaxPitchSlope = 0.4f;
// Radians a second no ride reaches (a fall spins the bike about 6).
constexpr float kMaxSpin = 12.f;
// Metres a second upwards no ride reaches (off a ramp at top speed about 10).
constexpr float kMaxRise = 15.f;

btVector3 bt(engine::Vec3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

void BikeController::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, kind);
    CP_FIELD(v, frontWheel);
    CP_FIELD(v, rearWheel);
    CP_FIELD(v, wheelRadius);
    CP_FIELD(v, suspensionTravel);
    CP_FIELD(v, springRate);
    CP_FIELD(v, springDamping);
    CP_FIELD(v, engineAccel);
    CP_FIELD(v, topSpeed);
    CP_FIELD(v, brakeDecel);
    CP_FIELD(v, reverseSpeed);
    CP_FIELD(v, maxSteerSlow);
    CP_FIELD(v, maxSteerFast);
    CP_FIELD(v, maxLateralAccel);
    CP_FIELD(v, minTurnRate);
    CP_FIELD(v, maxTurnRate);
    CP_FIELD(v, steerRate);
    CP_FIELD(v, maxLean);
    CP_FIELD(v, lateralGrip);
    CP_FIELD(v, leanResponse);
    CP_FIELD(v, startEngine);
    CP_FIELD(v, engineIdleClip);
    CP_FIELD(v, engineHighClip);
    // Status, written every step (scenario checks read it).
    CP_FIELD(v, upright_);
}

void BikeController::start() {
    if (engine::GameObject* f = vehicles::findPart(gameObject(), "WheelFront")) {
        wheelFront_ = engine::Ref<engine::GameObject>(f);
        wheelFrontBase_ = f->transform().localRotation();
        wheelFrontAt_ = f->transform().localPosition();
    }
    if (engine::GameObject* r = vehicles::findPart(gameObject(), "WheelRear")) {
        wheelRear_ = engine::Ref<engine::GameObject>(r);
        wheelRearBase_ = r->transform().localRotation();
        wheelRearAt_ = r->transform().localPosition();
    }
}

void BikeController::InitializeSounds() {
    sound_.create(gameObject(), engineIdleClip, engineHighClip);
}

float BikeController::speedKmh() const {
    const auto* body = gameObject().getComponent<engine::Rigidbody>();
    return body ? glm::length(body->velocity()) * 3.6f : 0.f;
}

float BikeController::lean() const {
    return -signedAngle(gameObject().transform().eulerAngles().z);
}

bool BikeController::upright() const {
    return gameObject().transform().up().y > 0.5f;
}

std::optional<BikeController::Contact> BikeController::wheel(engine::Rigidbody& body, engine::Vec3 hub) {
    engine::Transform& tf = gameObject().transform();
    const engine::Vec3 hubWorld = tf.transformPoint(hub);
    const float rest = suspensionTravel + wheelRadius;
    // The tyre is a circle, not a point: rays under its front and back find a kerb's edge before
    // the hub is over it, and the spring presses in as the round tyre would ride up the edge.
    // Where the tyre's underside stands `x` from its lowest point it is `drop` higher.
    engine::Vec3 ahead = tf.forward();
    ahead.y = 0;
    ahead = glm::length(ahead) > 0.1f ? glm::normalize(ahead) : engine::Vec3(0, 0, 1);
    auto& world = engine().service<engine::PhysicsWorld>();
    std::optional<vehicles::GroundHit> best;
    float compression = 0;
    float bestShare = 0;
    for (const float share : kTyreSamples) {
        const float x = share * wheelRadius;
        const float drop = wheelRadius - std::sqrt(wheelRadius * wheelRadius - x * x);
        const engine::Vec3 top = hubWorld + ahead * x + engine::Vec3(0, suspensionTravel, 0);
        auto hit = vehicles::probeGround(world, body, top, {0, -1, 0}, rest + suspensionTravel);
        if (hit && hit->distance <= 0.f) {
            // The ray starts inside a solid: a surface the tyre sank a little into (a ramp met
            // fast) is found from above; one whose top stands higher is a wall (a car's tail)
            // that the tyre's face meets and cannot roll up; only the frame's collider answers it.
            hit = vehicles::probeGround(world, body, top + engine::Vec3(0, kBuriedReach, 0), {0, -1, 0},
                                        kBuriedReach + rest + suspensionTravel);
            if (hit && hit->distance <= 0.f) continue;
            if (hit) hit->distance = std::max(0.f, hit->distance - kBuriedReach);
        }
        if (!hit) continue;
        const float c = rest - drop - hit->distance;
        if (c > compression) {
            compression = c;
            best = hit;
            bestShare = share;
        }
    }
    if (!best) return std::nullopt;
    btRigidBody& b = body.bulletBody();
    const btVector3 pv = b.getVelocityInLocalPoint(bt(hubWorld - tf.position()));
    // On an edge the push leans back towards the hub a little: the bump of the climb.
    engine::Vec3 normal = best->normal;
    if (bestShare != 0) {
        const engine::Vec3 toHub = hubWorld + engine::Vec3(0, compression, 0) - best->point;
        if (glm::length(toHub) > 1e-3f)
            normal = glm::normalize(normal + (glm::normalize(toHub) - normal) * kEdgePushBack);
    }
    const float along = static_cast<float>(pv.dot(bt(normal)));
    Contact c;
    c.point = best->point;
    c.normal = normal;
    c.groundNormal = best->normal;
    c.perKg = std::max(0.f, springRate * compression - springDamping * along);
    c.compression = compression;
    return c;
}

void BikeController::fixedUpdate() {
    engine::Rigidbody* body = gameObject().getComponent<engine::Rigidbody>();
    if (!body || body->isKinematic()) return;
    engine::Engine& e = engine();
    const float dt = static_cast<float>(e.time().fixedDeltaTime);
    e.service<engine::PhysicsWorld>().sync();
    body->wakeUp();
    // Wedged for a step between a traffic car's tail and the ground, the solver can throw a
    // light bike at thousands of km/h: no ride goes past twice the top speed, rises faster than
    // a jump off a ramp or spins faster than kMaxSpin, so a throw is cut before it reads as
    // flight into the sky.
    if (engine::Vec3 v = body->velocity(); glm::length(v) > 2 * topSpeed || v.y > kMaxRise) {
        if (glm::length(v) > 2 * topSpeed) v *= 2 * topSpeed / glm::length(v);
        v.y = std::min(v.y, kMaxRise);
        body->setVelocity(v);
    }
    if (const engine::Vec3 w = body->angularVelocity(); glm::length(w) > kMaxSpin)
        body->setAngularVelocity(w * (kMaxSpin / glm::length(w)));

    // Only the player's bike rides on the player's input.
    vehicles::DriveInput in;
    if (startEngine && e.service<vehicles::VehicleScene>().isPlayerVehicle(gameObject()))
        in = e.service<vehicles::PlayerInput>().drive();

    const auto front = wheel(*body, frontWheel);
    const auto rear = wheel(*body, rearWheel);
    wheelsDown_ = (front ? 1 : 0) + (rear ? 1 : 0);
    frontCompression_ = front ? front->compression : 0.f;
    rearCompression_ = rear ? rear->compression : 0.f;
    // The springs carry the body through its centre; its pitch follows the ground the two
    // tyres stand on (set below), which keeps a short, light bike steady at any step rate.
    engine::Vec3 support(0.f);
    for (const auto* c : {&front, &rear})
        if (*c) support += (*c)->normal * ((*c)->perKg * 0.5f);
    if (wheelsDown_ > 0) body->addForce(support, engine::ForceMode::Acceleration);

    engine::Transform& tf = gameObject().transform();
    const float headingDeg = engine::headingOf(tf.rotation());
    const float h = headingDeg * kDegToRad;
    const engine::Vec3 fwd(std::sin(h), 0, std::cos(h));
    const engine::Vec3 right(std::cos(h), 0, -std::sin(h));
    engine::Vec3 vel = body->velocity();
    const float ahead = glm::dot(vel, fwd);
    ahead_ = ahead;
    const float sideways = glm::dot(vel, right);

    steer_ += std::clamp(in.steer - steer_, -steerRate * dt, steerRate * dt);
    throttle_ = in.throttle;

    float yawRate = 0;  // radians per second, positive to the right
    if (wheelsDown_ > 0) {
        // ---- drive and brakes along the heading
        float accel = 0;
        if (in.throttle > 0 && ahead > -0.5f) {
            const float r = std::clamp(ahead / topSpeed, 0.f, 1.f);
            accel += engineAccel * in.throttle * (1.f - r * r);
        } else if (in.throttle > 0) {
            // Rolling back (bounced off a car, down a slope) the throttle brakes first, as on
            // the car: else it rolled on backwards for good with the throttle held.
            accel += brakeDecel * in.throttle;
        }
        if (in.brake > 0) {
            if (ahead > 0.5f)
                accel -= brakeDecel * in.brake;
            else if (in.throttle <= 0 && ahead > -reverseSpeed)
                accel -= 2.5f * in.brake;  // held at rest it backs up slowly
        }
        if (in.handbrake) accel -= std::copysign(std::min(std::fabs(ahead) / dt, 6.f), ahead);
        // Rolling resistance and engine braking; at rest with nothing pressed it stands still.
        if (in.throttle <= 0 && in.brake <= 0)
            accel -= std::copysign(std::min(std::fabs(ahead) / dt, 0.9f), ahead);
        accel -= 0.0004f * ahead * std::fabs(ahead);
        vel += fwd * (accel * dt);
        // ---- tyres: take the sideways slip out (less with the rear locked)
        const float grip = in.handbrake ? lateralGrip * 0.3f : lateralGrip;
        vel -= right * (sideways * std::min(1.f, grip * dt));
        body->setVelocity(vel);

        // ---- steering: the lock shrinks with speed, the turn is bounded by the tyres' grip
        const float fast = std::clamp(std::fabs(ahead) / (topSpeed * 0.6f), 0.f, 1.f);
        const float lock = (maxSteerSlow + (maxSteerFast - maxSteerSlow) * fast) * kDegToRad;
        const float wheelBase = std::max(0.3f, frontWheel.z - rearWheel.z);
        steerAngle_ = steer_ * lock * kRadToDeg;
        yawRate = ahead * std::tan(steer_ * lock) / wheelBase;
        if (std::fabs(ahead) > 0.1f) {
            // The tyres' grip bounds the turn, but a key held at speed still turns the bike
            // as briskly as at town pace, and never so fast that it whips round.
            const float limit = std::clamp(maxLateralAccel / std::fabs(ahead), minTurnRate * kDegToRad,
                                           maxTurnRate * kDegToRad);
            yawRate = std::clamp(yawRate, -limit, limit);
        }
    }

    // ---- roll stabiliser: lean into the turn as the bike's speed and turn ask, else upright
    float wantedLean = 0;
    if (wheelsDown_ > 0) wantedLean = std::atan(ahead * yawRate / kGravity) * kRadToDeg;
    wantedLean = std::clamp(wantedLean, -maxLean, maxLean);
    const float rollRate = (wantedLean - lean()) * leanResponse * kDegToRad;  // to the right
    const engine::Vec3 w = body->angularVelocity();
    const engine::Vec3 axisFwd = tf.forward();
    const engine::Vec3 axisRight = tf.right();
    // Pitch to the line between the tyres' contacts (in the air: as it flies); the roll and
    // the turn as asked.
    float pitchRate = glm::dot(w, axisRight);
    if (front && rear) {
        const engine::Vec3 line = front->point - rear->point;
        const float wantedSlope =
            std::clamp(line.y / std::max(0.3f, glm::length(line)), -kMaxPitchSlope, kMaxPitchSlope);
        pitchRate = -(wantedSlope - axisFwd.y) * 12.f;
    } else if (wheelsDown_ > 0) {
        // On one tyre (the other over an edge or lifted) it settles back to the ground's slope
        // under that tyre, so it never rides on as a wheelie or a stoppie.
        const engine::Vec3 n = (front ? front : rear)->groundNormal;
        const float groundSlope =
            std::clamp(-glm::dot(n, fwd) / std::max(0.3f, n.y), -kMaxPitchSlope, kMaxPitchSlope);
        pitchRate = -(groundSlope - axisFwd.y) * 4.f;
    }
    engine::Vec3 want = axisRight * pitchRate - axisFwd * rollRate;
    want += wheelsDown_ > 0 ? engine::Vec3(0, yawRate, 0) : engine::kUp * glm::dot(w, engine::kUp);
    body->setAngularVelocity(want);
    upright_ = upright();

    // ---- revs through the gears, for the engine note
    const float s = std::clamp(std::fabs(ahead) / topSpeed, 0.f, 1.f) * kGears;
    const int gear = std::min(kGears - 1, static_cast<int>(s));
    const float within = s - static_cast<float>(gear);
    float target = gear == 0 ? 0.12f + 0.88f * within : 0.45f + 0.55f * within;
    if (gear == 0) target = std::max(target, 0.12f + 0.5f * in.throttle * (1.f - within));
    if (!startEngine) target = 0;
    revs_ += (target - revs_) * std::min(1.f, 10.f * dt);
}

void BikeController::update() {
    const float dt = static_cast<float>(engine().time().deltaTime);
    // The wheels roll with the ground speed; the front one steers about its own upright.
    wheelSpin_ = std::fmod(wheelSpin_ + ahead_ / std::max(0.05f, wheelRadius) * kRadToDeg * dt, 360.f);
    if (engine::GameObject* f = wheelFront_.get()) {
        f->transform().setLocalPosition(wheelFrontAt_ + engine::Vec3(0.f, frontCompression_, 0.f));
        f->transform().setLocalRotation(wheelFrontBase_ * engine::quatFromEuler({0, steerAngle_, 0}) *
                                        engine::quatFromEuler({wheelSpin_, 0, 0}));
    }
    if (engine::GameObject* r = wheelRear_.get()) {
        r->transform().setLocalPosition(wheelRearAt_ + engine::Vec3(0.f, rearCompression_, 0.f));
        r->transform().setLocalRotation(wheelRearBase_ * engine::quatFromEuler({wheelSpin_, 0, 0}));
    }
    // Silent while the sound switch is off or the game is paused.
    const bool soundOn = engine().service<vehicles::VehicleScene>().soundOn();
    sound_.update(revs_, 0.55f + 0.45f * throttle_, soundOn && startEngine);
}

void BikeController::onDisable() {
    sound_.stop();
}

}  // namespace motorcycle
