#include "packages/vehicles/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicles/skidmarks.h"
#include "packages/vehicles/vehicle_scene.h"

namespace vehicles {

namespace {

constexpr float kDeg = 3.14159265f / 180.f;
// Below this the car counts as standing (metres per second).
constexpr float kStanding = 0.4f;
// A tyre below this grip slides.
constexpr float kSlideGrip = 0.75f;
// The smoothed slide above which it marks the ground and squeals.
constexpr float kSliding = 0.35f;
// Speed lost across the ground in one step that counts as a blow, and the most it bounces back
// (metres per second).
constexpr float kBlow = 4.f;
constexpr float kMostBounce = 3.f;
// For this long after a bounce, with no pedal pressed, the tyres take it out at this rate (m/s²):
// the car comes to rest by what it hit instead of rolling on.
constexpr float kBounceSettleSeconds = 1.5f;
constexpr float kBounceSettle = 3.f;
// Metres from the body's centre searched for what it struck.
constexpr float kBlowReach = 6.f;
// Same order as wheelPositions, front pair first, since an index below 2 means a front wheel
// throughout. Wheels beyond these six get no model.
const char* const kWheelNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "WheelRL2", "WheelRR2"};

// Searches depth first: a child's whole subtree comes before its next sibling, and the first match
// wins. The root itself is not tested.
engine::GameObject* findDescendant(engine::GameObject& root, std::string_view name) {
    for (engine::GameObject* c : root.children()) {
        if (c->name() == name) return c;
        if (engine::GameObject* d = findDescendant(*c, name)) return d;
    }
    return nullptr;
}

// Stops at the target instead of passing it: from 10 towards 4 with a step of 2.6 gives 7.4, from
// 5 it gives 4.
float approach(float from, float to, float maxStep) {
    if (to > from) return std::min(to, from + maxStep);
    return std::max(to, from - maxStep);
}

}  // namespace

// These are defined here because destroying the unique_ptr needs the complete RaycastVehicle,
// which the header only declares.
CarController::Runtime::Runtime() = default;
// Takes nothing from its source, so a copied controller builds a vehicle on its own body.
CarController::Runtime::Runtime(const Runtime&) {}
CarController::Runtime::~Runtime() = default;
CarController::~CarController() = default;

void CarController::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, kind);
    CP_FIELD(v, engineRunning);
    CP_FIELD(v, useFuelConsumption);
    CP_FIELD(v, fuelConsumptionRate);
    CP_FIELD(v, fuel);
    CP_FIELD(v, fuelCapacity);
    CP_FIELD(v, refuelRate);
    CP_FIELD(v, engineForce);
    CP_FIELD(v, torqueCurve);
    CP_FIELD(v, topSpeed);
    CP_FIELD(v, reverseForce);
    CP_FIELD(v, reverseSpeed);
    CP_FIELD(v, brakeDeceleration);
    CP_FIELD(v, handbrakeDeceleration);
    CP_FIELD(v, airDrag);
    CP_FIELD(v, rollingResistance);
    CP_FIELD(v, engineBraking);
    CP_FIELD(v, frontDrive);
    CP_FIELD(v, gears);
    CP_FIELD(v, steerAngle);
    CP_FIELD(v, steerAngleAtTop);
    CP_FIELD(v, steerRampSeconds);
    CP_FIELD(v, steerReturnSeconds);
    CP_FIELD(v, maxYawRate);
    CP_FIELD(v, fullYawSpeed);
    CP_FIELD(v, yawFollow);
    CP_FIELD(v, sideSlipDamping);
    CP_FIELD(v, wheelPositions);
    CP_FIELD(v, wheelRadius);
    CP_FIELD(v, suspensionRest);
    CP_FIELD(v, suspensionTravel);
    CP_FIELD(v, suspensionStiffness);
    CP_FIELD(v, dampingCompression);
    CP_FIELD(v, dampingRelaxation);
    CP_FIELD(v, tyreGrip);
    CP_FIELD(v, handbrakeGrip);
    CP_FIELD(v, rollInfluence);
    CP_FIELD(v, bounce);
    CP_FIELD(v, flipRecoverSeconds);
}

// ---------------------------------------------------------------- engine and fuel

void CarController::KillOrStartEngine() {
    if (engineRunning)
        engineRunning = false;
    else
        StartEngine();
}

void CarController::StartEngine() {
    // A dry tank does not start (only while the car burns fuel at all).
    if (useFuelConsumption && fuel <= 0) return;
    engineRunning = true;
}

// Length of the whole velocity, vertical part included; 10 m/s reads 36. It is 0 until the vehicle
// has been built once.
float CarController::speedKmh() const {
    const engine::Rigidbody* rb = runtime_.body.get();
    return rb ? glm::length(rb->velocity()) * 3.6f : 0.f;
}

float CarController::forwardKmh() const {
    const engine::Rigidbody* rb = runtime_.body.get();
    return rb ? glm::dot(rb->velocity(), gameObject().transform().forward()) * 3.6f : 0.f;
}

void CarController::burnFuel(float throttle, float dt) {
    if (!useFuelConsumption || !engineRunning) return;
    // The factor runs from 0.1 at idle to 1 at full throttle; half throttle burns 0.55 of the
    // rate.
    fuel -= fuelConsumptionRate * (0.1f + 0.9f * throttle) * dt;
    if (fuel <= 0) {
        fuel = 0;
        // Refuelling does not set this again, so the engine has to be started anew.
        engineRunning = false;
    }
}

void CarController::onTriggerStay(engine::Collider& other) {
    if (!other.compareTag("ReFuel") || speedKmh() > 5.f) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime);
    // At 25 litres per second and a step of 0.02 s this adds half a litre, up to the capacity.
    fuel = std::min(fuelCapacity, fuel + refuelRate * dt);
}

// ---------------------------------------------------------------- the raycast vehicle

void CarController::onEnable() {
    runtime_.lastStep.forget();  // held while it was off: no blow in what it has now
    ensureVehicle();
}

void CarController::onDisable() {
    runtime_.vehicle.reset();
    runtime_.lastStep.forget();
}

bool CarController::ensureVehicle() {
    if (runtime_.vehicle) return true;
    auto* rb = gameObject().getComponent<engine::Rigidbody>();
    if (!rb) return false;
    runtime_.body = engine::Ref<engine::Rigidbody>(rb);
    engine::VehicleTuning t;
    t.suspensionStiffness = suspensionStiffness;
    t.dampingCompression = dampingCompression;
    t.dampingRelaxation = dampingRelaxation;
    t.frictionSlip = tyreGrip;
    t.rollInfluence = rollInfluence;
    t.maxSuspensionTravel = suspensionTravel;
    runtime_.vehicle =
        std::make_unique<engine::RaycastVehicle>(engine().service<engine::PhysicsWorld>(), *rb, t);
    for (std::size_t i = 0; i < wheelPositions.size(); ++i) {
        engine::WheelSetup w;
        w.connection = wheelPositions[i];
        w.radius = wheelRadius;
        w.restLength = suspensionRest;
        w.front = i < 2;
        runtime_.vehicle->addWheel(w);
    }
    const std::size_t n = wheelPositions.size();
    runtime_.spin.assign(n, 0.f);
    runtime_.slide.assign(n, 0.f);
    runtime_.marks.assign(n, 0);
    findWheelModels();
    return true;
}

// Models are optional: a wheel whose name is not found keeps an empty reference, and lateUpdate
// skips it.
void CarController::findWheelModels() {
    const std::size_t n = wheelPositions.size();
    runtime_.wheels.assign(n, {});
    runtime_.wheelRestLocal.assign(n, engine::Vec3(0.f));
    runtime_.wheelRestRotation.assign(n, engine::Quat(1.f, 0.f, 0.f, 0.f));
    for (std::size_t i = 0; i < n && i < std::size(kWheelNames); ++i)
        if (engine::GameObject* w = findDescendant(gameObject(), kWheelNames[i])) {
            runtime_.wheels[i] = engine::Ref<engine::GameObject>(w);
            runtime_.wheelRestLocal[i] = w->transform().localPosition();
            runtime_.wheelRestRotation[i] = w->transform().localRotation();
        }
}

int CarController::wheelCount() const {
    return runtime_.vehicle ? runtime_.vehicle->wheelCount() : 0;
}

// The player's input goes only to the vehicle the scene names as the player's. Others, or a game
// without that service, use the last input given to setDriverInput.
DriveInput CarController::readInput() const {
    auto* scene = engine().findService<VehicleScene>();
    if (scene && scene->isPlayerVehicle(gameObject())) return engine().service<PlayerInput>().drive();
    return runtime_.driver;
}

float CarController::torqueShare(float speedRatio) const {
    if (torqueCurve.empty()) return speedRatio < 1.f ? 1.f : 0.f;
    if (speedRatio >= 1.f) return 0.f;
    // A car rolling slowly backwards has a negative ratio and gets the share at rest.
    const float x = std::max(0.f, speedRatio) * static_cast<float>(torqueCurve.size() - 1);
    const auto i = static_cast<std::size_t>(x);
    // Covers a curve with a single point, which has no next one to blend with.
    if (i + 1 >= torqueCurve.size()) return torqueCurve.back();
    const float f = x - static_cast<float>(i);
    return torqueCurve[i] * (1.f - f) + torqueCurve[i + 1] * f;
}

void CarController::fixedUpdate() {
    if (!ensureVehicle()) return;
    engine::Rigidbody* rb = runtime_.body.get();
    if (!rb) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime);
    DriveInput in = readInput();
    burnFuel(in.throttle, dt);
    runtime_.bounceLeft = std::max(0.f, runtime_.bounceLeft - dt);
    bounceOffABlow(dt);
    drive(in, dt);
    recoverFromFlip(dt);
    runtime_.lastStep.remember(rb->velocity(), gameObject().transform().position());
}

void CarController::bounceOffABlow(float dt) {
    engine::Rigidbody& rb = *runtime_.body;
    // Put elsewhere by game code (a reset) since the last step: no blow.
    const StepBlow::Step step =
        runtime_.lastStep.measure(rb.velocity(), gameObject().transform().position(), dt);
    if (!step.measured || step.movedByCode) return;
    // Stopped dead by game code (handed back after a cutscene): a blow never leaves it so still.
    if (rb.velocity() == engine::Vec3(0.f)) return;
    // Across the ground only: a kerb's bump or a landing is no blow.
    engine::Vec3 change = -step.lost;
    change.y = 0;
    const float lost = glm::length(change);
    if (lost < kBlow || !struckSomethingFixed(-change / lost)) return;
    rb.setVelocity(rb.velocity() + change * (std::min(bounce * lost, kMostBounce) / lost));
    runtime_.bounceLeft = kBounceSettleSeconds;
}

void CarController::drive(const DriveInput& raw, float dt) {
    engine::RaycastVehicle& v = *runtime_.vehicle;
    engine::Rigidbody& rb = *runtime_.body;
    DriveInput in = raw;
    if (!engineRunning) in.throttle = 0;
    const float fwd = v.forwardSpeed();
    const float speed = std::fabs(fwd);
    const float top = std::max(1.f, topSpeed / 3.6f);
    const int n = v.wheelCount();
    int grounded = 0;
    for (int i = 0; i < n; ++i) grounded += v.wheel(i).contact ? 1 : 0;

    // Steering: less lock the faster the car goes, turned towards the target at a finite rate.
    const float ratio = std::min(1.f, speed / top);
    const float lock = steerAngle + (steerAngleAtTop - steerAngle) * std::sqrt(ratio);
    const float target = std::clamp(in.steer, -1.f, 1.f);
    float& wheel = runtime_.steerShare;
    const bool returning = std::fabs(target) < std::fabs(wheel) || target * wheel < 0;
    const float rampSeconds = std::max(0.01f, returning ? steerReturnSeconds : steerRampSeconds);
    wheel = approach(wheel, target, dt / rampSeconds);
    runtime_.steer = wheel * lock;

    // Drive and brake: the brake pedal reverses once the car stands or rolls back.
    float drive = 0;
    float brake = 0;
    bool reversing = false;
    if (in.throttle > 0 && fwd < -1.f) {
        brake = in.throttle;
    } else if (in.throttle > 0) {
        drive = in.throttle * engineForce * torqueShare(fwd / top);
    }
    if (in.brake > 0) {
        if (fwd > 1.f) {
            brake = std::max(brake, in.brake);
        } else if (engineRunning) {
            reversing = true;
            const float back = std::max(0.f, -fwd) / std::max(1.f, reverseSpeed / 3.6f);
            drive = back < 1.f ? -in.brake * reverseForce * (1.f - back * back) : 0.f;
        } else {
            brake = std::max(brake, in.brake);
        }
    }
    // Nothing asked and nearly still: hold it with the brakes, so it neither creeps nor shakes.
    const bool hold = drive == 0 && !reversing && speed < kStanding && !in.handbrake;

    const float mass = std::max(1.f, rb.mass());
    const float perWheel = mass * dt / static_cast<float>(std::max(1, grounded));
    for (int i = 0; i < n; ++i) {
        const bool front = i < 2;
        v.setSteering(i, front ? runtime_.steer * kDeg : 0.f);
        const bool driven = frontDrive ? front : !front;
        const int drivenCount = frontDrive ? std::min(2, n) : std::max(1, n - 2);
        v.setEngineForce(i, driven ? drive / static_cast<float>(drivenCount) : 0.f);
        float b = brake * brakeDeceleration * perWheel;
        if (hold) b = std::max(b, 9.81f * perWheel);
        if (in.handbrake && !front) b = std::max(b, handbrakeDeceleration * perWheel * 2.f);
        if (drive == 0 && !hold) b = std::max(b, rollingResistance * dt / static_cast<float>(n));
        if (runtime_.bounceLeft > 0 && drive == 0 && !reversing) b = std::max(b, kBounceSettle * perWheel);
        v.setBrake(i, b);
        v.setFrictionSlip(i, in.handbrake && !front ? handbrakeGrip : tyreGrip);
    }

    if (grounded + 1 >= n) holdToTheTyres(fwd, dt);
    // Off the throttle the engine holds the car back, so lifting off slows it as a player expects.
    if (drive == 0 && brake == 0 && !reversing && engineRunning && grounded > 0 && speed > 1.f)
        rb.addForce(gameObject().transform().forward() * (fwd > 0 ? -1.f : 1.f) * (engineBraking * mass));

    // Air drag against the motion.
    const engine::Vec3 vel = rb.velocity();
    const float vlen = glm::length(vel);
    if (vlen > 0.01f) rb.addForce(-vel * (airDrag * vlen));
    if (drive != 0 || in.steer != 0 || in.brake > 0 || in.handbrake || vlen > 0.01f) rb.wakeUp();

    // Revs for the engine sound: up through the gears; with the clutch in at rest they follow the pedal.
    const int g = std::max(1, gears);
    const float band = 1.f / static_cast<float>(g);
    float revs = 0;
    if (engineRunning) {
        if (ratio < 0.02f || reversing) {
            revs =
                std::min(1.f, 0.1f + 0.6f * std::max(in.throttle, reversing ? in.brake : 0.f) + ratio * 4.f);
        } else {
            const float inGear = std::fmod(ratio, band) / band;
            const float gear = std::min(static_cast<float>(g - 1), std::floor(ratio / band));
            revs = 0.3f + 0.6f * inGear + 0.1f * gear / static_cast<float>(g);
            revs = revs * (0.7f + 0.3f * in.throttle);
        }
    }
    runtime_.revs = runtime_.revs + (revs - runtime_.revs) * std::min(1.f, 8.f * dt);

    in.brake = reversing ? in.brake : brake;
    runtime_.applied = in;

    // Wheel spin and sliding, for the model, the marks and the squeal.
    for (int i = 0; i < n; ++i) {
        const engine::WheelState w = v.wheel(i);
        const bool locked = in.handbrake && i >= 2;
        if (!locked) runtime_.spin[static_cast<std::size_t>(i)] += fwd * dt / std::max(0.05f, wheelRadius);
        float s = 0;
        if (w.contact && speed > 2.f) {
            if (w.grip < kSlideGrip) s = std::min(1.f, (kSlideGrip - w.grip) / kSlideGrip + 0.5f);
            if (locked && speed > 4.f) s = std::max(s, 1.f);
        }
        // Smoothed over a few steps: a tyre flickering at its limit neither stutters the squeal
        // nor chops the marks.
        float& level = runtime_.slide[static_cast<std::size_t>(i)];
        level += (s - level) * std::min(1.f, 12.f * dt);
    }
    markSkids();
}

void CarController::holdToTheTyres(float fwd, float dt) {
    engine::Rigidbody& rb = *runtime_.body;
    const engine::Transform& t = gameObject().transform();
    if (t.up().y < 0.8f) return;
    // Full lock asks the full yaw rate from a brisk walking pace on, less below it, so a car
    // at a crawl turns on the spot no more than its wheels would let it.
    const float pace = std::min(1.f, std::fabs(fwd) / std::max(0.1f, fullYawSpeed));
    const float yawWanted = runtime_.steerShare * maxYawRate * pace * (fwd < 0 ? -1.f : 1.f);
    engine::Vec3 spin = rb.angularVelocity();
    // Positive about +Y turns the nose from +Z towards +X: to the right, as positive steering.
    const float yawNow = spin.y / kDeg;
    spin.y += (yawWanted - yawNow) * std::min(1.f, yawFollow * dt) * kDeg;
    rb.setAngularVelocity(spin);

    const engine::Vec3 side = t.right();
    engine::Vec3 vel = rb.velocity();
    const float slide = glm::dot(vel, side);
    vel -= side * (slide * std::min(1.f, sideSlipDamping * dt));
    rb.setVelocity(vel);
}

bool CarController::struckSomethingFixed(engine::Vec3 towards) {
    // A wall or a building bounces it; a car or a prop that gives way (or whatever it was, when
    // nothing is in reach) does not: two cars bouncing apart would never come to rest together.
    auto& world = engine().service<engine::PhysicsWorld>();
    engine::Vec3 from = gameObject().transform().position() + engine::Vec3(0.f, 0.6f, 0.f);
    for (int tries = 0; tries < 4; ++tries) {
        const auto hit = world.raycast(from, towards, kBlowReach);
        if (!hit) return false;
        if (hit->rigidbody != runtime_.body.get()) return hit->rigidbody == nullptr;
        from = hit->point + towards * 0.01f;
    }
    return false;
}

bool CarController::wheelSliding(int wheel) const {
    return wheel >= 0 && wheel < static_cast<int>(runtime_.slide.size()) &&
           runtime_.slide[static_cast<std::size_t>(wheel)] > kSliding;
}

bool CarController::anyWheelSliding() const {
    return std::any_of(runtime_.slide.begin(), runtime_.slide.end(), [](float s) { return s > kSliding; });
}

// The point is also written for a wheel in the air, so use it only when the result is true.
bool CarController::wheelContact(int i, engine::Vec3& point) const {
    if (!runtime_.vehicle || i < 0 || i >= runtime_.vehicle->wheelCount()) return false;
    const engine::WheelState w = runtime_.vehicle->wheel(i);
    point = w.contactPoint;
    return w.contact;
}

void CarController::markSkids() {
    Skidmarks* marks = nullptr;
    if (anyWheelSliding())
        if (auto* scene = engine().findService<VehicleScene>()) marks = scene->skidmarks();
    for (std::size_t i = 0; i < runtime_.marks.size(); ++i) {
        engine::Vec3 p;
        if (!marks || !wheelSliding(static_cast<int>(i)) || !wheelContact(static_cast<int>(i), p)) {
            // Ends the streak; the next slide passes 0 to AddSkidMark instead of continuing from
            // the old mark.
            runtime_.marks[i] = 0;
            continue;
        }
        // Raised 3 cm so the mark does not coincide with the ground surface.
        runtime_.marks[i] = marks->AddSkidMark(runtime_.marks[i], p + engine::Vec3(0.f, 0.03f, 0.f));
    }
}

void CarController::settle() {
    runtime_.steer = 0;
    runtime_.steerShare = 0;
    runtime_.flipTime = 0;
    runtime_.lastStep.forget();
    if (runtime_.vehicle) runtime_.vehicle->resetSuspension();
}

// ---------------------------------------------------------------- flipped over

void CarController::recoverFromFlip(float dt) {
    engine::Rigidbody& rb = *runtime_.body;
    engine::Transform& t = gameObject().transform();
    // True once the car leans more than about 70 degrees from upright.
    const bool onSideOrRoof = t.up().y < 0.35f;
    // The time must be unbroken: moving faster than 3 m/s or having constraints on the body starts
    // it over.
    if (!onSideOrRoof || glm::length(rb.velocity()) > 3.f || rb.constraints() != 0) {
        runtime_.flipTime = 0;
        return;
    }
    runtime_.flipTime += dt;
    if (runtime_.flipTime < flipRecoverSeconds) return;
    runtime_.flipTime = 0;

    // Back on its wheels where it lies, facing the way it pointed, just above the ground.
    engine::Vec3 fwd = t.forward();
    fwd.y = 0;
    // Little is left of a near-vertical direction once flattened, and normalizing it would give no
    // usable heading.
    if (glm::length(fwd) < 0.1f) {
        // Standing on its nose or tail: the roof points the way it was going.
        fwd = -t.up();
        fwd.y = 0;
    }
    if (glm::length(fwd) < 0.1f) fwd = engine::Vec3(0.f, 0.f, 1.f);
    const engine::Quat upright = engine::lookRotation(glm::normalize(fwd));
    engine::Vec3 pos = t.position();
    auto& physics = engine().service<engine::PhysicsWorld>();
    engine::Vec3 from = pos + engine::Vec3(0.f, 4.f, 0.f);
    // The ray starts above the car and may hit its own body. It then goes on from 1 cm below that
    // hit, up to six casts; if no ground is found the height stays as it was.
    for (int tries = 0; tries < 6; ++tries) {
        const auto hit = physics.raycast(from, engine::Vec3(0.f, -1.f, 0.f), 12.f);
        if (!hit) break;
        if (hit->rigidbody != &rb) {
            pos.y = hit->point.y + 0.15f;
            break;
        }
        from = hit->point + engine::Vec3(0.f, -0.01f, 0.f);
    }
    t.setRotation(upright);
    t.setPosition(pos);
    // Motion from the tumble would otherwise carry on and could tip the car again.
    rb.setVelocity(engine::Vec3(0.f));
    rb.setAngularVelocity(engine::Vec3(0.f));
    // The suspension state belongs to the old pose, so it is cleared after the move.
    runtime_.vehicle->resetSuspension();
}

// ---------------------------------------------------------------- the model's wheels

void CarController::lateUpdate() {
    if (!runtime_.vehicle) return;
    const int n = runtime_.vehicle->wheelCount();
    for (int i = 0; i < n && i < static_cast<int>(runtime_.wheels.size()); ++i) {
        engine::GameObject* w = runtime_.wheels[static_cast<std::size_t>(i)].get();
        if (!w) continue;
        const auto k = static_cast<std::size_t>(i);
        const engine::WheelState s = runtime_.vehicle->wheel(i);
        // A compressed spring raises the wheel: rest 0.3 and length 0.22 lift it 0.08. In the air
        // it hangs at its rest position.
        const float lift = s.contact ? suspensionRest - s.suspensionLength : 0.f;
        w->transform().setLocalPosition(runtime_.wheelRestLocal[k] + engine::Vec3(0.f, lift, 0.f));
        const float steer = i < 2 ? runtime_.steer : 0.f;
        const engine::Quat yaw = glm::angleAxis(steer * kDeg, engine::Vec3(0.f, 1.f, 0.f));
        const engine::Quat roll = glm::angleAxis(runtime_.spin[k], engine::Vec3(1.f, 0.f, 0.f));
        // The rightmost rotation acts first: the wheel rolls about its axle and is then steered,
        // so the steering axis does not turn with the spin.
        w->transform().setLocalRotation(runtime_.wheelRestRotation[k] * yaw * roll);
    }
}

}  // namespace vehicles
