// The per-frame steps of the vehicle routine, in the order it runs them. Each step decides
// for itself whether it has anything to do this frame.
#pragma once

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

// The turret's angle on the hull in degrees, and the cannon's one-shot-per-press latch.
extern float turretYaw;
extern bool cannonLatch;
// The guns' latch: set by a shot, cleared on any frame the fire control is not held.
extern bool weaponLatch;

// One 0.4-degree step of the active vehicle's rotation: dy banks or tilts it (roll), dz turns
// it (yaw); each +1, -1 or 0. The flight steps steer with it.
void RotateActiveVehicle(float dy, float dz);
// The plane's propeller angle in degrees, shared by all its propellers and never reset.
extern float propellerAngle;

// Wheel state that lives for the whole process (degrees): the turn of every wheel about its
// axle, and the smoothed steering of the front wheels.
extern float wheelSpin;
extern float steerAngle;
