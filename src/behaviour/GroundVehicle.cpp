// Ground driving and boats. The hidden base vehicle keeps the game's own physics; on top of
// it cars, bikes and tanks get our acceleration, braking and reversing, and boats a forward
// push. This step is also where the vehicle's speed is measured for the engine sound.
#include <string>

#include "behaviour/Steps.h"
#include "config/VehicleConfig.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace {

// Above these height readings the vehicle counts as off the ground: no push.
constexpr float kAltHeightLimit = 0.67f;
constexpr float kHeightLimit = 1.25f;

constexpr float kAltPushFactor = 0.5f;
constexpr float kForwardPushFactor = 0.33333334f;
// Below this speed the brake pedal reverses with the full push; at or above it, it brakes
// with two sevenths of it, so pulling away backwards is brisk and braking is gentle.
constexpr float kReverseThreshold = 6.0f;  // metres per second
constexpr float kBrakingFactor = 0.2857143f;

constexpr float kBoatSpeedLimit = 100.0f;  // miles per hour
constexpr float kBoatIncrement = 0.18f;    // metres per second, each frame

// Velocity plus `amount` times the forward direction, both read afresh: a second push in
// the same frame must build on the first.
void PushAlongForward(Entity vehicle, float amount) {
    const Vector3 velocity = CallNative<Native::GET_ENTITY_VELOCITY>(vehicle, 0);
    const Vector3 forward = CallNative<Native::GET_ENTITY_FORWARD_VECTOR>(vehicle);
    CallNative<Native::SET_ENTITY_VELOCITY>(vehicle, velocity.x + amount * forward.x,
                                            velocity.y + amount * forward.y,
                                            velocity.z + amount * forward.z);
}

void DriveOnGround(const ActiveVehicleRecord& v, float speed, float mph) {
    if (!v.driverSeated || !v.engineRunning) {
        return;
    }
    const float height = CallNative<Native::GET_ENTITY_HEIGHT_ABOVE_GROUND>(v.vehicle);
    // Every key before anything moves: a mistake in the entry skips the whole frame rather
    // than leaving it half driven.
    const bool altHandling = ReadConfigBool("AltHandling");
    const float topSpeed = ReadFloat(v.name, "topSpeed");
    const float accelMultiplier = ReadFloat(v.name, "accelMultiplier");

    if (altHandling) {
        // The alternative handling only adds speed: braking and reversing stay the game's
        // own, and the brake lights stay as they are.
        if (height > kAltHeightLimit) {
            return;
        }
        if (!ControlPressed("INPUT_MOVE_UP_ONLY") && !ControlPressed("INPUT_SPRINT")) {
            return;
        }
        if (mph >= topSpeed) {
            return;
        }
        CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(v.vehicle,
                                                      speed + accelMultiplier * kAltPushFactor);
        return;
    }

    // Off the ground: no push, and the brake lights keep whatever they showed.
    if (height > kHeightLimit) {
        return;
    }
    if ((ControlPressed("INPUT_MOVE_UP_ONLY") || ControlPressed("INPUT_SPRINT")) &&
        mph < topSpeed) {
        PushAlongForward(v.vehicle, accelMultiplier * kForwardPushFactor);
    }
    // No limit backwards: reversing goes on as long as the pedal is held.
    if (ControlPressed("INPUT_MOVE_DOWN_ONLY")) {
        const float push = v.currentSpeed >= kReverseThreshold ? accelMultiplier * kBrakingFactor
                                                               : accelMultiplier;
        PushAlongForward(v.vehicle, -push);
    }
    const bool braking =
        ControlPressed("INPUT_MOVE_DOWN_ONLY") || ControlPressed("INPUT_VEH_HANDBRAKE");
    for (Entity light : v.brakelights) {
        CallNative<Native::SET_ENTITY_VISIBLE>(light, braking ? 1 : 0);
    }
}

// Boats run whether or not the engine was switched on.
void PushBoat(const ActiveVehicleRecord& v, float speed, float mph) {
    if (!v.driverSeated) {
        return;
    }
    if (ControlPressed("INPUT_MOVE_UP_ONLY") && mph < kBoatSpeedLimit &&
        !ControlPressed("INPUT_MOVE_DOWN_ONLY")) {
        CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(v.vehicle, speed + kBoatIncrement);
    }
}

}  // namespace

// The pushes are per frame, so a faster game pushes harder; the only limits are the top
// speed forwards and the boat's speed limit.
void UpdateGroundVehicle() {
    ActiveVehicleRecord& v = ActiveVehicle;
    if (!CallNative<Native::DOES_ENTITY_EXIST>(v.vehicle)) {
        return;
    }
    const float speed = CallNative<Native::GET_ENTITY_SPEED>(v.vehicle);
    // Stored before any key is read: the engine sound follows the speed of every vehicle,
    // and a mistake in the entry should silence the handling, not freeze the engine's pitch.
    v.currentSpeed = speed;
    if (v.vehicle == 0) {
        return;
    }
    const float mph = speed * kMilesPerHourPerMetrePerSecond;
    switch (KindRow(v.kind).handling) {
        case Handling::Ground:
            DriveOnGround(v, speed, mph);
            break;
        case Handling::Boat:
            PushBoat(v, speed, mph);
            break;
        case Handling::None:
            break;
    }
}
