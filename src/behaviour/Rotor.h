// What the flight steps share. The helicopter's rotor, lift and nose rules fly the osprey
// too, and the cargobob's door and the osprey's ramp swing on one door state; all of it
// lives in the VehicleManager, so a new vehicle goes on from where the last one left it.
// Defined with the helicopter, except the throttle, which every flight step reads alike.
#pragma once

#include "platform/Native.h"
#include "runtime/Wrappers.h"

struct VehicleManager;

// The rotor's spin-up each frame and its top rate, the vehicle's speed that adds to its turn
// at most (metres a second), the lift's decay each frame, and the door's swing in degrees a
// frame: the helicopter's, and the osprey's too.
constexpr float kRotorSpinUp = 0.005f;
constexpr float kRotorSpeedMax = 3.2f;
constexpr float kRotorSpeedCap = 17.8816f;
constexpr float kLiftDecay = 0.02f;
constexpr float kDoorStep = 1.0f;

// "INPUT_SPRINT", the throttle of every flying vehicle, asked by its hash without the hash
// native.
constexpr Hash kSprintControl = 0x8FFC75D6;

// Pad 0, held this frame.
inline bool SprintPressed() {
    return CallNative<Native::IS_CONTROL_PRESSED>(0, kSprintControl);
}

// Spins the rotor up toward its top rate and turns the blade angle by that rate plus the
// vehicle's speed in metres a second (up to a cap), kept within a turn.
void RunRotorStep(VehicleManager& manager, float speed);
// Full lift while sprint is held, then less each frame down to none; pushed up every frame,
// none included.
void RunLiftStep(VehicleManager& manager, Entity vehicle);
// Below 20 mph the nose goes down on up and up on down; faster, the controls are not read.
void TiltNose(Entity vehicle, float milesPerHour);
// One step of `step` from `value` toward `target`, never past it.
float StepToward(float value, float target, float step);
