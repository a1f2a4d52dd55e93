/*
 * Turns forces and velocity writes into movement. ApplyForce, SetVelocity and SetForwardSpeed
 * change an entity's stored velocity or pendingAcceleration and leave its position alone;
 * StepMotion later folds both into the position and clears the acceleration. Writes take effect on
 * entities without a parent, while WorldVelocity reads from the root. WaterCovers decides where
 * water counts, and FloorHeight, InWater and the step all rely on it, so they agree about the
 * shore.
 */
#include "world/Motion.h"

#include "world/Drag.h"
#include "world/Transform.h"

namespace standin {

double MassOf(EntityKind kind) {
    switch (kind) {
        case EntityKind::Ped:
            return kPedMass;
        case EntityKind::Vehicle:
            return kVehicleMass;
        case EntityKind::Object:
            return kObjectMass;
    }
    // Reached only by a value outside the three cases; a non-zero mass keeps the division in
    // ApplyForce defined.
    return kObjectMass;
}

namespace {

bool Free(const Entities& entities, const GameEntity& entity) {
    return entities.Parent(entity) == nullptr;
}

void Add(Vec3& to, const glm::dvec3& amount) {
    to = ToVec3(ToGlm(to) + amount);
}

}  // namespace

void ApplyForce(Entities& entities, GameEntity& entity, int forceType, const Vec3& vector,
                bool directionRelative, bool forceRelative) {
    // Recorded before any check and exactly as passed, not yet turned or divided by mass.
    entity.forces.push_back(vector);
    const bool continuous = forceType == static_cast<int>(ForceType::Force) ||
                            forceType == static_cast<int>(ForceType::ExternalForce);
    const bool impulse = forceType == static_cast<int>(ForceType::Impulse) ||
                         forceType == static_cast<int>(ForceType::ExternalImpulse);
    if ((!continuous && !impulse) || !Free(entities, entity)) {
        return;
    }
    glm::dvec3 amount = ToGlm(vector);
    if (directionRelative) {
        amount = entities.WorldPose(entity).rotation * amount;
    }
    if (!forceRelative) {
        // A vector of 1500 becomes 1 for a vehicle (1500 / 1500) but 18.75 for a ped (1500 / 80).
        amount /= MassOf(entity.kind);
    }
    // Continuous forces add up until StepMotion scales them by the frame time: with a 0.02 s step,
    // 10 adds 0.2 to the velocity, while an impulse of 10 adds the full 10.
    Add(continuous ? entity.pendingAcceleration : entity.velocity, amount);
}

Vec3 WorldVelocity(const Entities& entities, const GameEntity& entity) {
    const GameEntity* root = entities.Root(entity);
    return root == nullptr ? Vec3{} : root->velocity;
}

void SetVelocity(const Entities& entities, GameEntity& entity, const Vec3& velocity) {
    if (Free(entities, entity)) {
        entity.velocity = velocity;
    }
}

void SetForwardSpeed(const Entities& entities, GameEntity& entity, float speed) {
    if (Free(entities, entity)) {
        entity.velocity = ToVec3(entities.WorldPose(entity).Forward() * static_cast<double>(speed));
    }
}

bool WaterCovers(const Ground& ground, const Water& water, double x, double y) {
    if (!water.present || water.height <= ground.height) {
        return false;
    }
    if (!water.bounded) {
        return true;
    }
    const Shore& shore = water.shore;
    // The dot product is the signed distance past the shore line. With the shore at x = 10 facing
    // (1, 0), x = 12 gives 2 (water), 10 gives 0 (still water) and 9 gives -1 (dry).
    return (x - shore.x) * shore.towardX + (y - shore.y) * shore.towardY >= 0.0;
}

float FloorHeight(const Ground& ground, const Water& water, double x, double y) {
    return WaterCovers(ground, water, x, y) ? water.height : ground.height;
}

float HeightAboveGround(const Entities& entities, const GameEntity& entity, const Ground& ground) {
    return entities.WorldPosition(entity).z - ground.height;
}

bool InWater(const Entities& entities, const GameEntity& entity, const Ground& ground,
             const Water& water) {
    const Vec3 at = entities.WorldPosition(entity);
    return WaterCovers(ground, water, at.x, at.y) && at.z <= water.height;
}

void StepMotion(Entities& entities, const Ground& ground, const Water& water, double seconds) {
    for (auto& [handle, entity] : entities.all) {
        if (!entity.exists || !Free(entities, entity)) {
            // Dropped, so that a force from before the entity was attached does not act once it is
            // free again.
            entity.pendingAcceleration = Vec3{};
            continue;
        }
        if (entity.kind == EntityKind::Vehicle) {
            SlowVehicle(entity, MediumAt(entity.position, ground, water), seconds);
        }
        glm::dvec3 position = ToGlm(entity.position);
        glm::dvec3 velocity = ToGlm(entity.velocity);
        glm::dvec3 acceleration = ToGlm(entity.pendingAcceleration);
        if (position.z > FloorHeight(ground, water, position.x, position.y)) {
            acceleration.z -= kGravity;
        }
        // Velocity goes first, so the new value moves the entity in this same step: from rest in
        // the air, 0.1 s gives -0.981 m/s and a drop of 0.0981 m.
        velocity += acceleration * seconds;
        position += velocity * seconds;
        // Looked up again because the move may have crossed the shore, where the floor height
        // changes.
        const double floor = FloorHeight(ground, water, position.x, position.y);
        if (position.z < floor) {
            position.z = floor;
            if (velocity.z < 0.0) {
                velocity.z = 0.0;
            }
        }
        entity.position = ToVec3(position);
        entity.velocity = ToVec3(velocity);
        entity.pendingAcceleration = Vec3{};
    }
}

}  // namespace standin
