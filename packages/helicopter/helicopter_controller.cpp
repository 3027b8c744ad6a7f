#include "packages/helicopter/helicopter_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicles/ground_probe.h"
#include "packages/vehicles/vehicle_parts.h"
#include "packages/vehicles/vehicle_scene.h"

namespace helicopter {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kProbeLift = 1.f;      // rays start this far above the skids
constexpr float kSkidContact = 0.12f;  // skids this close to the ground stand on it
constexpr float kDegToRad = 0.017453292f;

float approach(float from, float to, float maxStep) {
    return from + std::clamp(to - from, -maxStep, maxStep);
}

}  // namespace

void HelicopterController::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, kind);
    CP_FIELD(v, maxForwardSpeed);
    CP_FIELD(v, maxBackSpeed);
    CP_FIELD(v, maxSideSpeed);
    CP_FIELD(v, horizontalAccel);
    CP_FIELD(v, horizontalResponse);
    CP_FIELD(v, climbRate);
    CP_FIELD(v, descentRate);
    CP_FIELD(v, verticalResponse);
    CP_FIELD(v, holdGain);
    CP_FIELD(v, maxYawRate);
    CP_FIELD(v, maxPitch);
    CP_FIELD(v, maxBank);
    CP_FIELD(v, attitudeGain);
    CP_FIELD(v, groundEffectHeight);
    CP_FIELD(v, groundEffectLift);
    CP_FIELD(v, touchdownSpeed);
    CP_FIELD(v, spoolTime);
    CP_FIELD(v, rotorSpinRate);
    CP_FIELD(v, engineRunning);
    CP_FIELD(v, rotorLowClip);
    CP_FIELD(v, rotorHighClip);
    // Status, written every step (scenario checks read it).
    CP_FIELD(v, grounded_);
}

void HelicopterController::start() {
    holdAltitude_ = gameObject().transform().position().y;
    expected_ = gameObject().transform().position();
    sound_.create(gameObject(), rotorLowClip, rotorHighClip);
    if (engine::GameObject* f = vehicles::findPart(gameObject(), "RotorFront")) {
        rotorFront_ = engine::Ref<engine::GameObject>(f);
        rotorFrontBase_ = f->transform().localRotation();
    }
    if (engine::GameObject* r = vehicles::findPart(gameObject(), "RotorRear")) {
        rotorRear_ = engine::Ref<engine::GameObject>(r);
        rotorRearBase_ = r->transform().localRotation();
    }
}

void HelicopterController::fixedUpdate() {
    engine::Rigidbody* body = gameObject().getComponent<engine::Rigidbody>();
    if (!body || body->isKinematic()) return;
    engine::Engine& e = engine();
    const float dt = static_cast<float>(e.time().fixedDeltaTime);
    auto& world = e.service<engine::PhysicsWorld>();
    world.sync();

    // Only the player's helicopter flies on the player's input.
    vehicles::FlightInput in;
    if (engineRunning && e.service<vehicles::VehicleScene>().isPlayerVehicle(gameObject()))
        in = e.service<vehicles::PlayerInput>().flight();
    rotor_ = approach(rotor_, engineRunning ? 1.f : 0.f, dt / std::max(0.1f, spoolTime));
    // The rotors give lift only in the upper half of their revs.
    const float power = std::clamp((rotor_ - 0.5f) * 2.f, 0.f, 1.f);

    engine::Transform& tf = gameObject().transform();
    const engine::Vec3 pos = tf.position();
    engine::Vec3 vel = body->velocity();
    // Moved by game code (a teleport, a respawn): hold the altitude it was put at.
    if (glm::length(pos - expected_) > 1.f) holdAltitude_ = pos.y;

    const float reach = groundEffectHeight + kProbeLift;
    const auto hit =
        vehicles::probeGround(world, *body, pos + engine::Vec3(0, kProbeLift, 0), {0, -1, 0}, reach);
    height_ = hit ? std::max(0.f, hit->distance - kProbeLift) : groundEffectHeight;
    grounded_ = hit && height_ < kSkidContact;

    // ---- vertical: the collective asks for a climb rate; without it the altitude is held.
    float wantedClimb = 0;
    if (in.lift != 0.f) {
        wantedClimb = in.lift > 0 ? in.lift * climbRate : in.lift * descentRate;
        holding_ = false;
    } else {
        // First let the climb or sink die away, then hold the altitude reached, so it never
        // bobs back to where the stick was let go.
        if (!holding_ && std::fabs(vel.y) < 0.25f) {
            holding_ = true;
            holdAltitude_ = pos.y;
        }
        if (holding_ && grounded_) holdAltitude_ = std::min(holdAltitude_, pos.y);
        wantedClimb =
            holding_ ? std::clamp(holdGain * (holdAltitude_ - pos.y), -descentRate, climbRate) : 0.f;
    }
    // The cushion of the rotor wash: the nearer the ground, the slower it may sink.
    if (hit && height_ < groundEffectHeight) {
        const float near = 1.f - height_ / groundEffectHeight;
        wantedClimb =
            std::max(wantedClimb, -(touchdownSpeed + (descentRate - touchdownSpeed) * (1.f - near)));
    }
    const bool settling = grounded_ && in.lift <= 0.f;
    float lift = 0;
    if (power > 0) {
        lift = kGravity + verticalResponse * (wantedClimb - vel.y);
        // Ground effect lifts it, unless the pilot lowers the collective to land.
        if (hit && height_ < groundEffectHeight && in.lift >= 0.f)
            lift += groundEffectLift * (1.f - height_ / groundEffectHeight);
        lift = std::clamp(lift, 0.f, 2.f * kGravity) * power;
        // Standing on its skids with no climb asked, the rotors carry only part of the weight.
        if (settling) lift = std::min(lift, 0.6f * kGravity);
    }
    // The lever: half at a hover, up for a climb, down for a descent.
    const float lever = lift / (2.f * kGravity) + 0.35f * wantedClimb / std::max(1.f, climbRate);
    collective_ += (std::clamp(lever, 0.f, 1.f) - collective_) * std::min(1.f, 4.f * dt);
    if (settling && vel.y > 0) vel.y = 0;  // touching down never throws it back up

    // ---- horizontal: the cyclic asks for a ground speed in the heading's frame.
    const float headingDeg = engine::headingOf(tf.rotation());
    const float h = headingDeg * kDegToRad;
    const engine::Vec3 fwd(std::sin(h), 0, std::cos(h));
    const engine::Vec3 right(std::cos(h), 0, -std::sin(h));
    const engine::Vec3 flat(vel.x, 0, vel.z);
    const bool airborne = power > 0 && !grounded_;
    engine::Vec3 wanted(0.f);
    if (airborne) {
        const float ahead = in.forward >= 0 ? in.forward * maxForwardSpeed : in.forward * maxBackSpeed;
        wanted = fwd * ahead + right * (in.strafe * maxSideSpeed);
    }
    engine::Vec3 accel = (wanted - flat) * horizontalResponse;
    const float accelLen = glm::length(accel);
    if (accelLen > horizontalAccel) accel *= horizontalAccel / accelLen;
    if (grounded_) accel = -flat * std::min(1.f / dt, 6.f);  // skids grip the ground

    vel += (accel + engine::Vec3(0, lift, 0)) * dt;
    body->setVelocity(vel);
    expected_ = pos + vel * dt;

    // ---- attitude: lean into the acceleration and the turn; the pedals turn it.
    const float speed = glm::length(flat);
    const float yawRate = airborne ? in.turn * maxYawRate * power : 0.f;
    float pitch = 0, bank = 0;
    if (airborne) {
        pitch = maxPitch * std::clamp(0.65f * glm::dot(accel, fwd) / horizontalAccel +
                                          0.35f * glm::dot(flat, fwd) / maxForwardSpeed,
                                      -1.f, 1.f);
        bank = -maxBank * std::clamp(in.turn * std::min(1.f, speed / 12.f) +
                                         0.6f * glm::dot(accel, right) / horizontalAccel,
                                     -1.f, 1.f);
    }
    const engine::Vec3 wantedUp = engine::quatFromEuler({pitch, headingDeg, bank}) * engine::kUp;
    const engine::Vec3 up = tf.up();
    const float gain = grounded_ ? attitudeGain * 0.5f : attitudeGain;
    const engine::Vec3 spin = glm::cross(up, wantedUp) * gain + engine::Vec3(0, yawRate * kDegToRad, 0);
    const engine::Vec3 w = body->angularVelocity();
    body->setAngularVelocity(w + (spin - w) * std::min(1.f, 6.f * dt));
    if (engineRunning || rotor_ > 0) body->wakeUp();
}

void HelicopterController::update() {
    const float dt = static_cast<float>(engine().time().deltaTime);
    spinRotors(dt);
    // Paused, the rotors stand still and their sound stops (as with the sound switch off).
    const bool soundOn = engine().service<vehicles::VehicleScene>().soundOn();
    // The rotor note rises with the collective; it is loud once the rotors turn.
    sound_.update(0.15f + 0.85f * collective_, std::min(1.f, rotor_ * 1.5f), soundOn && rotor_ > 0.02f);
}

void HelicopterController::onDisable() {
    sound_.stop();
}

void HelicopterController::spinRotors(float dt) {
    if (rotor_ <= 0) return;
    rotorAngle_ = std::fmod(rotorAngle_ + rotorSpinRate * rotor_ * dt, 360.f);
    // Tandem rotors turn opposite ways.
    if (engine::GameObject* f = rotorFront_.get())
        f->transform().setLocalRotation(rotorFrontBase_ * engine::quatFromEuler({0, rotorAngle_, 0}));
    if (engine::GameObject* r = rotorRear_.get())
        r->transform().setLocalRotation(rotorRearBase_ * engine::quatFromEuler({0, -rotorAngle_, 0}));
}

}  // namespace helicopter
