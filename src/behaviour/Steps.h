// The per-frame steps of the vehicle routine, in the order it runs them. Each step decides
// for itself whether it has anything to do this frame.
#pragma once

#include <cstdint>

struct VehicleManager;

void UpdateWheels();         // wheel spin, steering and suspension
void UpdateDriverSeat();     // seat or unseat the driver figure
void UpdateGroundVehicle();  // ground driving and boats
void UpdatePlane();
void UpdateHelicopter(VehicleManager& manager);
void UpdateOsprey(VehicleManager& manager);
void UpdateTankTurret();
void UpdateEngineSwitch();  // engine on and off, exhaust smoke, headlights
void UpdateSpeedometer();
void UpdateCameraDistance();
void UpdateHorseAttach();
void UpdateVehicleWeapons();
void UpdateWheelVisibility();

// What the steps remember from one frame to the next beyond the vehicle's record and the
// manager. All of it outlives a vehicle: the next one starts where the last one left it.
struct StepMemory {
    // The turret's angle on the hull in degrees, and the cannon's one-shot-per-press latch.
    float turretYaw = 0.0f;
    bool cannonLatch = false;
    // The guns' latch: set by a shot, cleared on any frame the fire control is not held.
    bool weaponLatch = false;
    // The plane's propeller angle in degrees, shared by all its propellers and never reset.
    float propellerAngle = 0.0f;
    // The turn of every wheel about its axle (degrees, within [0, 360)), and the smoothed
    // steering of the front wheels (degrees).
    float wheelSpin = 0.0f;
    float steerAngle = 0.0f;

    // The seat's. Set while the seat keeps the player hidden. A removal clears `driverSeated`
    // itself, and when it does so while the vehicle routine waits in another step (an asset,
    // the engine sound), no frame of the seat sees the player get out: this is how the player
    // is shown again then. It outlives the vehicle, as the player does.
    bool playerHidden = false;
};

// Members of the plug-in's one record (runtime/PluginState.h), by the names the steps use.
extern float& turretYaw;
extern bool& cannonLatch;
extern bool& weaponLatch;
extern float& propellerAngle;
extern float& wheelSpin;
extern float& steerAngle;
extern bool& playerHidden;

// One 0.4-degree step of the active vehicle's rotation: dy banks or tilts it (roll), dz turns
// it (yaw); each +1, -1 or 0. The flight steps steer with it.
void RotateActiveVehicle(float dy, float dz);
