// What the game's physics takes away from a moving vehicle: rolling resistance on the ground,
// the water's hold on a hull, and air drag everywhere. Under every add-on vehicle sits a game
// vehicle that keeps the game's physics, and the plug-in counts on it: the forward push stops
// at the top speed and starts again once the game has slowed the vehicle, and letting go of
// the throttle, or getting out, leaves the vehicle to come to rest.
//
// One vehicle, one set of numbers: the stand-in gives every vehicle the same mass
// (world/Motion.h's kVehicleMass) and the same shape against the wind, whatever its model.
// Peds and props are not slowed (the plug-in never sets them moving).
//
// Each frame, before the frame's forces and gravity are added (world/Motion.h), a free
// vehicle's velocity v, its horizontal part h, loses, over the frame step dt:
//   in the air (above the floor):  kAirDrag·|v|·v·dt, against the whole velocity;
//   on the ground or afloat:       the same, and (floor resistance + floor drag·|h|²)·dt
//                                  against h (the floor holds no vertical motion).
// The horizontal part never turns round: a loss beyond it stops it (rest).
//
// What the constants give, in 16 ms frames on level ground or water:
//   a car let go at its 68 mph (30.4 m/s) comes to rest after 389 m and 29.5 s; from 20 m/s
//     after 206 m and 22.1 s;
//   a boat let go at 20 m/s rests after 103 m and 13.1 s; the boat's forward push (0.18 m/s
//     a frame) levels off at 41.2 m/s (92 mph), short of its 100 mph limit, and from there
//     the boat rests after 203 m and 16.6 s;
//   a push of p m/s a frame levels off where the drag takes p a frame: in the air at
//     sqrt(p / dt / kAirDrag), the plane's and jet's 0.09 at 75 m/s (168 mph), the osprey's
//     0.13 at 90 m/s; on the ground the plane's at 69.6 m/s and the car's full reverse push
//     (0.33 × 2/7 a frame) at 71.5 m/s;
//   a vehicle falling from high up reaches 99 m/s;
//   the car reaches its 68 mph from rest in 330 frames (5.3 s) instead of 277, and at it
//     loses 0.027 m/s a frame, a quarter of its push.
#pragma once

#include "world/Motion.h"

namespace standin {

// Air density near sea level, kg/m³.
constexpr double kAirDensity = 1.2;
// A vehicle's drag coefficient times its frontal area, m²: a bluff body (the game's carts,
// wagons and coaches, Cd about 1) some 2.5 m² across.
constexpr double kVehicleDragArea = 2.5;
// Air drag per metre: the deceleration is kAirDrag·v² (m/s² at v m/s), 1.0e-3.
constexpr double kAirDrag = 0.5 * kAirDensity * kVehicleDragArea / kVehicleMass;

// Rolling resistance on the ground, as a part of gravity: 0.08, wheels on the game's unpaved
// roads and grass (0.05 to 0.1 for cart wheels off paving, against 0.01 for tyres on asphalt)
// with the drivetrain turning along once the throttle is let go. 0.785 m/s² at any speed,
// which is what brings a vehicle to rest rather than to a crawl.
constexpr double kRollingResistance = 0.08;

// Afloat, the water's hold on a hull: a resistance that does not fade at low speed (waves and
// eddies, 0.1 of gravity, a little more than the ground's, so that a hull comes to rest
// rather than drifting on for minutes), and a drag growing with the square of the speed,
// 0.5 × water density 1000 kg/m³ × 0.015 m² (a planing hull's wetted surface, some 5 m²,
// times its resistance coefficient, 0.003) / the mass: 5.0e-3 per metre, five times the air's.
constexpr double kWaterResistance = 0.1;
constexpr double kWaterDrag = 0.5 * 1000.0 * 0.015 / kVehicleMass;

// Where a vehicle is, for what slows it.
enum class Medium { Air, Ground, Water };

// On the floor (at or below it) it is on the ground, or afloat where there is water above
// the ground; above the floor it is in the air.
Medium MediumAt(const Vec3& at, const Ground& ground, const Water& water);

// The deceleration, m/s², of a vehicle moving horizontally at `speed` m/s in `medium` (for
// the air, at `speed` in any direction).
double Deceleration(Medium medium, double speed);

// Slows a free vehicle's velocity by one step of `seconds` in `medium`, as above.
void SlowVehicle(GameEntity& vehicle, Medium medium, double seconds);

}  // namespace standin
