// The game's own steering of the vehicle the player drives. Under every add-on vehicle sits
// a game vehicle that keeps the game's physics: the plug-in pushes it along and shows its
// wheels turning, but the turn itself is the game's. The stand-in plays that much of the
// game so that a drive goes round corners (what slows the vehicle is world/Drag.h's; there is
// no grip or suspension).
//
// Each frame, before motion is stepped, a vehicle on the floor (ground or water) whose
// driver's seat holds the player turns while "INPUT_MOVE_LEFT_ONLY" (left, counter-
// clockwise) or "INPUT_MOVE_RIGHT_ONLY" (right) is held, left winning when both are:
//   rate = kSteerRate * min(horizontal speed / kFullSteerSpeed, 1)   degrees a second,
// reversed while the vehicle rolls backwards, as a car's nose swings the other way then.
// Its heading and its horizontal velocity turn together by rate * frame step.
// A vehicle at rest or in the air does not turn.
#pragma once

namespace standin {

struct World;

constexpr double kSteerRate = 40.0;      // degrees a second at full steering speed
constexpr double kFullSteerSpeed = 8.0;  // metres a second

void SteerDrivenVehicles(World& world, double seconds);

}  // namespace standin
