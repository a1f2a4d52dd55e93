// Wheels and suspension. Cars and bikes show wheel props of their own instead of the base
// vehicle's wheels, and the game does not animate props, so every frame each wheel is
// attached to the body again with a new pose: turned about its axle with the speed, the
// front ones steered while the player drives, and each moved up or down on its own to keep
// its distance to the ground within the suspension's limits.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "behaviour/Steps.h"
#include "config/VehicleConfig.h"
#include "content/Settings.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

// The spin and the steering (wheelSpin, steerAngle) carry over from one vehicle to the next: a
// new car starts with the last one's wheel turn and steering.

namespace {

constexpr float kSpinPerMetrePerSecond = 3.0f;  // degrees a frame
constexpr float kSteeringLock = 30.0f;          // degrees
constexpr float kSteeringSmoothing = 0.1f;      // share of the gap closed each frame
constexpr float kGroundDeadBand = 0.01f;        // metres
// The same prop serves both sides: on the right (x > 0) it is turned round.
constexpr float kOuterHeading = 180.0f;

struct Suspension {
    float distanceToGround;
    float lowerLimit;
    float upperLimit;
};

Suspension ReadSuspension(const std::string& vehicle, const char* distance, const char* lower,
                          const char* upper) {
    Suspension s;
    s.distanceToGround = ReadFloat(vehicle, distance);
    s.lowerLimit = ReadFloat(vehicle, lower);
    s.upperLimit = ReadFloat(vehicle, upper);
    return s;
}

bool HasWheels(VehicleKind kind) {
    return KindRow(kind).wheels;
}

// Moves the wheel's z offset by how far the wheel is from its wanted height, within the
// limits, and attaches it there turned by the spin (and, for a steered wheel, the steering).
void PlaceWheel(const ActiveVehicleRecord& v, Entity wheel, Vector3& offset, const Suspension& s,
                bool steered, Entity player) {
    const bool outer = offset.x > 0.0f;
    float heading = outer ? kOuterHeading : 0.0f;
    // The right side faces the other way, so its roll is the opposite to turn the same way
    // on the road.
    const float roll = outer ? wheelSpin : -wheelSpin;
    const float diff =
        s.distanceToGround - CallNative<Native::GET_ENTITY_HEIGHT_ABOVE_GROUND>(wheel);
    if (std::fabs(diff) > kGroundDeadBand) {
        offset.z += diff;
    }
    // Written so that a z that is not a number goes to the lower limit too.
    if (!(offset.z >= s.lowerLimit)) {
        offset.z = s.lowerLimit;
    } else if (offset.z > s.upperLimit) {
        offset.z = s.upperLimit;
    }
    // Only the player's own driving shows on the wheels, not a passenger's view of it.
    if (steered && CallNative<Native::GET_PED_IN_VEHICLE_SEAT>(v.vehicle, -1) == player) {
        heading -= steerAngle;
    }
    AttachEntity(wheel, v.bodyObject, offset.x, offset.y, offset.z, roll, 0.0f, heading);
}

void PlaceWheels(const ActiveVehicleRecord& v, const std::vector<Entity>& wheels,
                 std::vector<Vector3>& offsets, const Suspension& s, bool steered, Entity player) {
    // A spawn fills the offsets before it makes the wheels; walk what both lists hold.
    const std::size_t count = std::min(wheels.size(), offsets.size());
    for (std::size_t i = 0; i < count; ++i) {
        PlaceWheel(v, wheels[i], offsets[i], s, steered, player);
    }
}

}  // namespace

// The test is on the kind alone: after a removal the kind stays while the lists are empty,
// and the keys are still read.
void UpdateWheels() {
    ActiveVehicleRecord& v = ActiveVehicle;
    if (!HasWheels(v.kind)) {
        return;
    }
    // Every key before anything moves, so a mistake in the entry skips the whole frame and
    // leaves the spin and the steering as they were.
    const Suspension front = ReadSuspension(
        v.name, "frontDistanceToGrnd", "frontSuspensionLowerLimit", "frontSuspensionUpperLimit");
    const Suspension rear = ReadSuspension(v.name, "rearDistanceToGrnd", "rearSuspensionLowerLimit",
                                           "rearSuspensionUpperLimit");

    const Entity player = CallNative<Native::PLAYER_PED_ID>();
    const float speed = CallNative<Native::GET_ENTITY_SPEED>(v.vehicle);
    const Vector3 forward = CallNative<Native::GET_ENTITY_FORWARD_VECTOR>(v.vehicle);
    const Vector3 velocity = CallNative<Native::GET_ENTITY_VELOCITY>(v.vehicle, 1);
    const float dot = forward.x * velocity.x + forward.y * velocity.y + forward.z * velocity.z;
    const float spinStep =
        dot >= 0.0f ? kSpinPerMetrePerSecond * speed : -kSpinPerMetrePerSecond * speed;

    // Left wins when both are held. The steering follows the controls whoever drives.
    float target = 0.0f;
    if (ControlPressed("INPUT_MOVE_LEFT_ONLY")) {
        target = -kSteeringLock;
    } else if (ControlPressed("INPUT_MOVE_RIGHT_ONLY")) {
        target = kSteeringLock;
    }
    steerAngle += (target - steerAngle) * kSteeringSmoothing;

    // A speed the game answers as NaN or infinite turns nothing: added, it would spoil the
    // spin for the rest of the process.
    if (std::isfinite(spinStep)) {
        wheelSpin = std::fmod(wheelSpin + spinStep, 360.0f);
        if (wheelSpin < 0.0f) {
            wheelSpin += 360.0f;
        }
    }

    PlaceWheels(v, v.frontWheels, v.frontWheelOffsets, front, true, player);
    PlaceWheels(v, v.rearWheels, v.rearWheelOffsets, rear, false, player);
}

// Imposed every frame, so a change of the setting shows at once.
void UpdateWheelVisibility() {
    const ActiveVehicleRecord& v = ActiveVehicle;
    if (v.vehicle == 0 || !HasWheels(v.kind)) {
        return;
    }
    const int visible = hoverCar ? 0 : 1;
    for (Entity wheel : v.frontWheels) {
        CallNative<Native::SET_ENTITY_VISIBLE>(wheel, visible);
    }
    for (Entity wheel : v.rearWheels) {
        CallNative<Native::SET_ENTITY_VISIBLE>(wheel, visible);
    }
}
