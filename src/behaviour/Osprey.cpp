// The osprey, a tilt-rotor: two thrusters, each carrying a rotor, on the sides of a base
// vehicle that cannot fly. In hover mode it flies like the helicopter (lift, tilt, turn),
// in forward flight like the plane (forward speed, turn, bank). A press of attack switches
// the mode at once and swings the thrusters through a quarter turn a degree a frame; aim
// opens and closes the rear ramp. Rotor, lift and ramp share the helicopter's state.
#include <algorithm>

#include "behaviour/Rotor.h"
#include "behaviour/Steps.h"
#include "config/VehicleConfig.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace {

constexpr float kThrustersForwardTilt = 90.0f;    // degrees
constexpr float kForwardThrustIncrement = 0.13f;  // metres a second, each frame
constexpr float kForwardThrustSpeed = 5.0f;       // miles per hour
constexpr float kClimbHeight = 7.0f;              // height above the ground
constexpr float kCruiseHeight = 17.0f;
constexpr float kClimbForce = 0.888f;      // less the lift's decay
constexpr float kRampOpenAngle = 34.0f;    // degrees
constexpr float kThrusterTiltStep = 1.0f;  // degrees a frame

void AttachRotor(Entity blade, Entity thruster, const Vector3& at, float angle) {
    AttachEntity(blade, thruster, at.x, at.y, at.z, 0.0f, 0.0f, angle);
}

void AttachThruster(Entity thruster, Entity vehicle, const Vector3& at, float tilt) {
    AttachEntity(thruster, vehicle, at.x, at.y, at.z, -tilt, 0.0f, 0.0f);
}

// Mode and thrusters switch together; the target follows the thrusters' command.
void SwitchMode(VehicleManager& manager) {
    manager.forwardFlight = !manager.forwardFlight;
    manager.thrusterTiltTarget = manager.thrustersForward ? 0.0f : kThrustersForwardTilt;
    manager.thrustersForward = !manager.thrustersForward;
}

// Too slow to fly on its wings, a low osprey climbs first and one high up gathers speed;
// in between it holds on what it has.
void ForwardThrust(VehicleManager& manager, Entity vehicle, float speed, float milesPerHour) {
    if (!SprintPressed()) {
        return;
    }
    if (milesPerHour >= kForwardThrustSpeed) {
        CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(vehicle, speed + kForwardThrustIncrement);
        return;
    }
    if (CallNative<Native::GET_ENTITY_HEIGHT_ABOVE_GROUND>(vehicle) < kClimbHeight) {
        manager.lift = std::max(kClimbForce - kLiftDecay, 0.0f);
        ApplyForce(vehicle, manager.lift);
    } else if (CallNative<Native::GET_ENTITY_HEIGHT_ABOVE_GROUND>(vehicle) >= kCruiseHeight) {
        CallNative<Native::SET_VEHICLE_FORWARD_SPEED>(vehicle, speed + kForwardThrustIncrement);
    }
}

// As the plane, but the left bank wins; no push other than the climb, and the lift keeps
// its value for the next hover.
void FlyForward(VehicleManager& manager, Entity vehicle, float speed, float milesPerHour) {
    ForwardThrust(manager, vehicle, speed, milesPerHour);
    if (ControlPressed("INPUT_MOVE_LEFT_ONLY") && !ControlPressed("INPUT_JUMP")) {
        RotateActiveVehicle(0.0f, 1.0f);
    } else if (ControlPressed("INPUT_MOVE_RIGHT_ONLY") && !ControlPressed("INPUT_JUMP")) {
        RotateActiveVehicle(0.0f, -1.0f);
    }
    if (ControlPressed("INPUT_JUMP") && ControlPressed("INPUT_MOVE_LEFT_ONLY")) {
        RotateActiveVehicle(-1.0f, 0.0f);
    } else if (ControlPressed("INPUT_JUMP") && ControlPressed("INPUT_MOVE_RIGHT_ONLY")) {
        RotateActiveVehicle(1.0f, 0.0f);
    }
}

// As the helicopter, except that left or right tilts whether jump is held or not, so jump
// with a direction both tilts and turns.
void Hover(VehicleManager& manager, Entity vehicle) {
    RunLiftStep(manager, vehicle);
    if (ControlPressed("INPUT_MOVE_LEFT_ONLY")) {
        RotateActiveVehicle(-1.0f, 0.0f);
    } else if (ControlPressed("INPUT_MOVE_RIGHT_ONLY")) {
        RotateActiveVehicle(1.0f, 0.0f);
    }
    if (ControlPressed("INPUT_JUMP") && ControlPressed("INPUT_MOVE_LEFT_ONLY")) {
        RotateActiveVehicle(0.0f, 1.0f);
    } else if (ControlPressed("INPUT_JUMP") && ControlPressed("INPUT_MOVE_RIGHT_ONLY")) {
        RotateActiveVehicle(0.0f, -1.0f);
    }
}

// The ramp moves on the cargobob's door state: a cargobob's door left open opens the next
// osprey's ramp, down to the ramp's own angle.
void SwingRamp(VehicleManager& manager, const ActiveVehicleRecord& v) {
    if (ControlJustPressed("INPUT_AIM")) {
        manager.doorOpen = !manager.doorOpen;
    }
    const float target = manager.doorOpen ? kRampOpenAngle : 0.0f;
    manager.doorAngle = StepToward(manager.doorAngle, target, kDoorStep);
    const Vector3& at = v.ospreyDoorOffset;
    AttachEntity(v.ospreyDoor, v.vehicle, at.x, at.y, at.z, manager.doorAngle, 0.0f, 0.0f);
}

}  // namespace

// Nothing at all happens unless the player sits in the seat, engine or not. The type is
// the entry's, read every frame: a missing or mistyped one throws before anything moves,
// so the frame is skipped whole and reported once.
void UpdateOsprey(VehicleManager& manager) {
    const ActiveVehicleRecord& v = ActiveVehicle;
    if (!v.driverSeated) {
        return;
    }
    if (KindRow(KindOfType(ReadString(v.name, "type"))).flight != Flight::Osprey) {
        return;
    }
    RunRotorStep(manager, CallNative<Native::GET_ENTITY_SPEED>(v.vehicle));
    CallNative<Native::DETACH_ENTITY>(v.ospreyLeftBlade, 1, 1);
    AttachRotor(v.ospreyLeftBlade, v.ospreyLeftThruster, v.ospreyLeftBladeOffset,
                manager.rotorAngle);
    CallNative<Native::DETACH_ENTITY>(v.ospreyRightBlade, 1, 1);
    AttachRotor(v.ospreyRightBlade, v.ospreyRightThruster, v.ospreyRightBladeOffset,
                manager.rotorAngle);
    const float speed = CallNative<Native::GET_ENTITY_SPEED>(v.vehicle);
    const float milesPerHour = speed * kMilesPerHourPerMetrePerSecond;

    if (ControlJustPressed("INPUT_ATTACK")) {
        SwitchMode(manager);
    }
    // The thrusters show the tilt reached last frame: the step below moves it afterwards.
    AttachThruster(v.ospreyLeftThruster, v.vehicle, v.ospreyLeftThrusterOffset,
                   manager.thrusterTilt);
    AttachThruster(v.ospreyRightThruster, v.vehicle, v.ospreyRightThrusterOffset,
                   manager.thrusterTilt);
    AttachRotor(v.ospreyLeftBlade, v.ospreyLeftThruster, v.ospreyLeftBladeOffset,
                manager.rotorAngle);
    AttachRotor(v.ospreyRightBlade, v.ospreyRightThruster, v.ospreyRightBladeOffset,
                manager.rotorAngle);
    manager.thrusterTilt =
        StepToward(manager.thrusterTilt, manager.thrusterTiltTarget, kThrusterTiltStep);

    if (manager.forwardFlight) {
        FlyForward(manager, v.vehicle, speed, milesPerHour);
    } else {
        Hover(manager, v.vehicle);
    }
    TiltNose(v.vehicle, milesPerHour);
    SwingRamp(manager, v);
}
