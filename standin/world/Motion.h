// Motion in the stand-in world: velocities, forces, gravity, a ground plane and a water
// plane, stepped once at the end of every frame. Deterministic: no clock but the frame step,
// entities stepped in handle order, the same arithmetic every time.
//
// Each frame, for every free entity (one that exists and is not attached), in handle order,
// with dt the frame step in seconds:
//   1. it is supported when it stands on the floor: its z at or below the floor's height
//      where it stands, the floor being the water surface where there is water above the
//      ground, else the ground; a vehicle is slowed by the ground, the water or the air
//      (world/Drag.h);
//   2. velocity += (the continuous forces' acceleration + gravity unless supported) * dt;
//   3. position += velocity * dt (semi-implicit Euler);
//   4. an entity that ends below the floor where it ends is put on it, and a downward
//      velocity is zeroed: nothing sinks into the ground, and the water holds up whatever
//      comes down on it (the stand-in has no densities: boats float, and so does everything
//      else, a car driven past the shore included: it is lifted onto the surface);
//   5. the continuous forces are used up.
// Attached entities are never stepped: they ride on their parents (Transform.h). Rotations do
// not change by themselves (there is no spin).
//
// Velocity natives on an attached entity: reading answers the velocity of the free entity
// it rides on (its root); setting it, and forces on it, move nothing (the forces are still
// recorded), as attached entities have no motion of their own.
#pragma once

#include "world/Entities.h"

namespace standin {

// The ground: a level plane everywhere.
struct Ground {
    float height = 0.0f;
};

// A straight shore: the line through (x, y) across the direction (towardX, towardY), a unit
// vector in the x-y plane that points from the land out over the water.
struct Shore {
    float x = 0.0f;
    float y = 0.0f;
    float towardX = 0.0f;
    float towardY = 1.0f;
};

// The water: a level plane everywhere, or beyond a shore only (the line itself included), or
// none. It only counts where it is above the ground; the bed under it is the ground's level
// plane, so the shore is a step from the dry ground up to the surface.
struct Water {
    bool present = false;
    float height = 0.0f;
    bool bounded = false;  // true: only beyond the shore
    Shore shore;
};

// Downward acceleration of free entities, m/s².
constexpr double kGravity = 9.81;

// The assumed mass of each kind of entity, kg: the one place masses are written down.
constexpr double kPedMass = 80.0;        // a person
constexpr double kVehicleMass = 1500.0;  // a car-sized vehicle or a laden wagon
constexpr double kObjectMass = 20.0;     // a prop
double MassOf(EntityKind kind);

// APPLY_FORCE_TO_ENTITY_CENTER_OF_MASS's force type. The database's comment says nothing of
// it; we take the game's usual numbering: even types push for the frame, odd ones at once.
//   0 force, 2 external force: continuous, the acceleration acts over this frame's step;
//   1 impulse, 3 external impulse: the velocity changes at once;
//   4 torque, 5 angular impulse and any other: recorded, no effect (there is no spin).
enum class ForceType { Force = 0, Impulse = 1, ExternalForce = 2, ExternalImpulse = 3 };

// One force as the plug-in passes it:
// - directionRelative (isDirectionRel): the vector is in the entity's own axes (right,
//   forward, up) as it is turned when the force is applied, else in world axes;
// - forceRelative (isForceRel): the vector is already per kilogram, so every entity gets the
//   same acceleration or change of velocity from it; false divides it by the entity's mass
//   (the database: "setting false will make the force really low").
void ApplyForce(Entities& entities, GameEntity& entity, int forceType, const Vec3& vector,
                bool directionRelative, bool forceRelative);

// The entity's velocity in world axes: its own when free, its root's when attached.
Vec3 WorldVelocity(const Entities& entities, const GameEntity& entity);
// Sets a free entity's velocity (world axes); an attached entity is left alone.
void SetVelocity(const Entities& entities, GameEntity& entity, const Vec3& velocity);
// Velocity along the entity's forward vector, the speed given (SET_VEHICLE_FORWARD_SPEED).
void SetForwardSpeed(const Entities& entities, GameEntity& entity, float speed);

// Whether there is water above the ground at the point (x, y): everywhere for an unbounded
// water, beyond its shore for a bounded one.
bool WaterCovers(const Ground& ground, const Water& water, double x, double y);
// The height of the floor things rest on at the point (x, y): the water surface where there is
// water above the ground, else the ground.
float FloorHeight(const Ground& ground, const Water& water, double x, double y);
// The entity's height above the ground: its world z less the ground's height (negative
// below it; water does not count).
float HeightAboveGround(const Entities& entities, const GameEntity& entity, const Ground& ground);
// In water: there is water above the ground where the entity stands, and its world z is at or
// below the surface (a boat or a swimmer resting on the surface is in water).
bool InWater(const Entities& entities, const GameEntity& entity, const Ground& ground,
             const Water& water);

// One step of every free entity, as above.
void StepMotion(Entities& entities, const Ground& ground, const Water& water, double seconds);

}  // namespace standin
