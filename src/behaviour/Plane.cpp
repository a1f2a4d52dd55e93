// Planes and jets ride on a base vehicle that cannot fly: the player's controls turn, bank
// and push it directly, a fixed step a frame. A slow plane on the ground is lifted rather
// than pushed, since forward speed alone would only run it along the ground.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "behaviour/Rotor.h"
#include "behaviour/Steps.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace {

constexpr float kPropellerStep = 15.0f;  // degrees a frame, on top of the speed
constexpr float kPropellerWrap = 360.0f;
constexpr float kRotationStep = 0.4f;      // degrees a frame
constexpr float kThrustIncrement = 0.09f;  // metres a second, each frame
constexpr float kTakeOffSpeed = 5.0f;      // metres a second
constexpr float kTakeOffHeight = 1.75f;    // height above the ground
constexpr float kGroundLift = 0.9f;

// One angle for all propellers, advanced once per propeller.
void SpinPropellers(const ActiveVehicleRecord& v, float speed) {
    const std::size_t count =
        std::min({v.propellers.size(), v.propellerOffsets.size(), v.propellerRotations.size()});
    for (std::size_t i = 0; i < count; ++i) {
        propellerAngle += speed + kPropellerStep;
        // Back to 0, not on by what it passed: the blades blur either way. A NaN or infinite
        // speed goes back to 0 too, or the angle would stay spoilt for the process.
        if (!std::isfinite(propellerAngle) || propellerAngle >= kPropellerWrap) {
            propellerAngle = 0.0f;
        }
        const Vector3& at = v.propellerOffsets[i];
        const Vector3& turn = v.propellerRotations[i];
        AttachEntity(v.propellers[i], v.vehicle, at.x, at.y, at.z, turn.x, propellerAngle, turn.z);
    }
}

}  // namespace

void RotateActiveVehicle(float dy, float dz) {
    const Entity vehicle = ActiveVehicle.vehicle;
    const Vector3 r = CallNative<Native::GET_ENTITY_ROTATION>(vehicle, 2);
    SetEntityRotation(vehicle, r.x, r.y + kRotationStep * dy, r.z + kRotationStep * dz);
}

// The propellers turn whenever the engine runs, seated or not; the controls only with the
// player in the seat. There is no pitch control and no brake: releasing sprint only stops
// adding speed.
void UpdatePlane() {
    const ActiveVehicleRecord& v = ActiveVehicle;
    if (!v.engineRunning) {
        return;
    }
    const Flight flight = KindRow(v.kind).flight;
    const bool propellers = flight == Flight::Plane;
    if (!propellers && flight != Flight::Jet) {
        return;
    }
    if (!CallNative<Native::DOES_ENTITY_EXIST>(v.vehicle)) {
        return;
    }
    const float speed = CallNative<Native::GET_ENTITY_SPEED>(v.vehicle);
    const float height = CallNative<Native::GET_ENTITY_HEIGHT_ABOVE_GROUND>(v.vehicle);
    if (propellers) {
        SpinPropellers(v, speed);
    }
    if (!v.driverSeated) {
        return;
    }

    // Left or right alone turns, with jump it banks; left wins the turn, right the bank.
    if (ControlPressed("INPUT_MOVE_LEFT_ONLY") && !ControlPressed("INPUT_JUMP")) {
        RotateActiveVehicle(0.0f, 1.0f);
    } else if (ControlPressed("INPUT_MOVE_RIGHT_ONLY") && !ControlPressed("INPUT_JUMP")) {
        RotateActiveVehicle(0.0f, -1.0f);
    }
    if (ControlPressed("INPUT_JUMP") && ControlPressed("INPUT_MOVE_RIGHT_ONLY")) {
        RotateActiveVehicle(1.0f, 0.0f);
    } else if (ControlPressed("INPUT_JUMP") && ControlPressed("INPUT_MOVE_LEFT_ONLY")) {
        RotateActiveVehicle(-1.0f, 0.0f);
    }

    if (SprintPressed()) {
        if (speed >= kTakeOffSpeed || height >= kTakeOffHeight) {
            CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(v.vehicle, speed + kThrustIncrement);
        } else {
            ApplyForce(v.vehicle, kGroundLift);
        }
    }
}
