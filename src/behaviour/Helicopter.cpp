// Helicopters and the twin-rotor cargobob ride on a base vehicle that cannot fly: the
// rotors are props turned by re-attaching them, an upward push holds the vehicle up while
// the player gives lift, and small rotation steps tilt, turn and pitch it. The rotor, lift
// and nose rules here fly the osprey as well (Rotor.h).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "behaviour/Rotor.h"
#include "behaviour/Steps.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace {

constexpr float kRotorFactor = 3.0f;
constexpr float kCargoDoorOpenAngle = 50.0f;  // degrees
constexpr float kFullLift = 0.5f;
constexpr float kNoseStep = 0.4f;         // degrees a frame
constexpr float kNoseSpeedLimit = 20.0f;  // miles per hour

// Blades are released and attached afresh at each frame's angle (the cargobob's door and
// the osprey's thrusters are simply attached again).
void ReattachBlade(Entity blade, Entity vehicle, const Vector3& at, float rx, float rz) {
    CallNative<Native::DETACH_ENTITY>(blade, 1, 1);
    AttachEntity(blade, vehicle, at.x, at.y, at.z, rx, 0.0f, rz);
}

void SpinBlades(const std::vector<Entity>& blades, const std::vector<Vector3>& offsets,
                Entity vehicle, float rx, float rz) {
    const std::size_t count = std::min(blades.size(), offsets.size());
    for (std::size_t i = 0; i < count; ++i) {
        ReattachBlade(blades[i], vehicle, offsets[i], rx, rz);
    }
}

// The main rotor turns about the vertical, the tail rotor about the side axis.
void SpinHelicopterRotors(const ActiveVehicleRecord& v, float angle) {
    SpinBlades(v.topBlades, v.topBladeOffsets, v.vehicle, 0.0f, angle);
    SpinBlades(v.rearBlades, v.rearBladeOffsets, v.vehicle, angle, 0.0f);
}

void SpinCargobobRotors(const ActiveVehicleRecord& v, float angle) {
    ReattachBlade(v.cargobobFrontBlade, v.vehicle, v.cargobobFrontBladeOffset, 0.0f, angle);
    ReattachBlade(v.cargobobRearBlade, v.vehicle, v.cargobobRearBladeOffset, 0.0f, angle);
}

// A press while the door still swings turns it back from where it stands.
void SwingCargoDoor(VehicleManager& manager, const ActiveVehicleRecord& v) {
    if (ControlJustPressed("INPUT_ATTACK")) {
        manager.doorOpen = !manager.doorOpen;
    }
    const float target = manager.doorOpen ? kCargoDoorOpenAngle : 0.0f;
    manager.doorAngle = StepToward(manager.doorAngle, target, kDoorStep);
    const Vector3& at = v.cargobobDoorOffset;
    const Vector3& closed = v.cargobobDoorRotation;
    AttachEntity(v.cargobobDoor, v.vehicle, at.x, at.y, at.z, manager.doorAngle + closed.x,
                 closed.y, closed.z);
}

}  // namespace

void RunRotorStep(VehicleManager& manager, float speed) {
    manager.rotorSpeed = std::min(manager.rotorSpeed + kRotorSpinUp, kRotorSpeedMax);
    const float turn = (manager.rotorSpeed + std::min(kRotorSpeedCap, speed)) * kRotorFactor;
    manager.rotorAngle = std::fmod(turn + manager.rotorAngle, 360.0f);
}

void RunLiftStep(VehicleManager& manager, Entity vehicle) {
    if (SprintPressed()) {
        manager.lift = kFullLift;
    } else {
        manager.lift = std::max(manager.lift - kLiftDecay, 0.0f);
    }
    ApplyForce(vehicle, manager.lift);
}

void TiltNose(Entity vehicle, float milesPerHour) {
    if (milesPerHour >= kNoseSpeedLimit) {
        return;
    }
    float step;
    if (ControlPressed("INPUT_MOVE_UP_ONLY")) {
        step = -kNoseStep;
    } else if (ControlPressed("INPUT_MOVE_DOWN_ONLY")) {
        step = kNoseStep;
    } else {
        return;
    }
    const Vector3 r = CallNative<Native::GET_ENTITY_ROTATION>(vehicle, 2);
    SetEntityRotation(vehicle, r.x + step, r.y, r.z);
}

float StepToward(float value, float target, float step) {
    if (value < target) {
        return std::min(value + step, target);
    }
    if (value > target) {
        return std::max(value - step, target);
    }
    return value;
}

// The rotor spins while the engine runs, seated or not, and never slows down: with the
// engine off nothing re-attaches the blades, so they stand. Lift and controls act only with
// the player in the seat; unseated, the lift keeps its value for the next seating.
void UpdateHelicopter(VehicleManager& manager) {
    const ActiveVehicleRecord& v = ActiveVehicle;
    const Flight flight = KindRow(v.kind).flight;
    const bool cargobob = flight == Flight::Cargobob;
    if (!v.engineRunning || (!cargobob && flight != Flight::Heli)) {
        return;
    }
    RunRotorStep(manager, CallNative<Native::GET_ENTITY_SPEED>(v.vehicle));
    if (cargobob) {
        SpinCargobobRotors(v, manager.rotorAngle);
    } else {
        SpinHelicopterRotors(v, manager.rotorAngle);
    }
    const float milesPerHour =
        CallNative<Native::GET_ENTITY_SPEED>(v.vehicle) * kMilesPerHourPerMetrePerSecond;
    if (!v.driverSeated) {
        return;
    }

    RunLiftStep(manager, v.vehicle);
    // Left or right alone tilts, with jump it turns; left wins both.
    if (ControlPressed("INPUT_MOVE_LEFT_ONLY") && !ControlPressed("INPUT_JUMP")) {
        RotateActiveVehicle(-1.0f, 0.0f);
    } else if (ControlPressed("INPUT_MOVE_RIGHT_ONLY") && !ControlPressed("INPUT_JUMP")) {
        RotateActiveVehicle(1.0f, 0.0f);
    }
    if (ControlPressed("INPUT_JUMP") && ControlPressed("INPUT_MOVE_LEFT_ONLY")) {
        RotateActiveVehicle(0.0f, 1.0f);
    } else if (ControlPressed("INPUT_JUMP") && ControlPressed("INPUT_MOVE_RIGHT_ONLY")) {
        RotateActiveVehicle(0.0f, -1.0f);
    }
    TiltNose(v.vehicle, milesPerHour);
    if (cargobob) {
        SwingCargoDoor(manager, v);
    }
}
