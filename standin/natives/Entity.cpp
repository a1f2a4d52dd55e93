#include <cmath>

#include "host/NativeRegistry.h"
#include "natives/Assets.h"
#include "world/Lines.h"
#include "world/Seats.h"
#include "world/Transform.h"
#include "world/World.h"

namespace standin {

namespace {

GameEntity* Find(NativeContext& call, int argument) {
    return TheWorld().entities.Find(call.Int(argument));
}

Vec3 ReadVec3(NativeContext& call, int first) {
    return Vec3{call.Float(first), call.Float(first + 1), call.Float(first + 2)};
}

void ReturnVec3(NativeContext& call, const Vec3& v) {
    Vector3 result;
    result.x = v.x;
    result.y = v.y;
    result.z = v.z;
    call.ReturnVector(result);
}

// The rotation order a call passes; the plug-in passes 2, the order entities keep.
int Order(NativeContext& call, int argument) {
    return call.Int(argument);
}

}  // namespace

// Natives on entities that are gone, or never were, do nothing and answer zero, as the
// game's do.
void AddEntityNatives(NativeHandlers& handlers) {
    // A ped in a vehicle or on a mount answers the vehicle's or mount's coordinates unless
    // `realCoords` (argument 2) asks for its own, which travel with it (world/Seats.h).
    handlers[HashOf<Native::GET_ENTITY_COORDS>()] = [](NativeContext& call) {
        if (const GameEntity* entity = Find(call, 0)) {
            const Entities& entities = TheWorld().entities;
            const GameEntity* parent = entities.Parent(*entity);
            const bool riding = parent != nullptr && entity->attachedTo == 0;
            ReturnVec3(call, entities.WorldPosition(riding && !call.Bool(2) ? *parent : *entity));
        }
    };
    // A ped moved this way leaves its vehicle or mount behind, as the game's does (it keeps
    // its vehicle only through the ped-specific native made for that).
    handlers[HashOf<Native::SET_ENTITY_COORDS>()] = [](NativeContext& call) {
        World& world = TheWorld();
        if (GameEntity* entity = Find(call, 0)) {
            LeaveVehicle(world.entities, *entity);
            entity->mount = 0;
            entity->position = ReadVec3(call, 1);
        }
    };
    // Rotations: see world/Transform.h for the convention. Angles in order 2 are kept as
    // passed; other orders are turned into order 2.
    handlers[HashOf<Native::SET_ENTITY_ROTATION>()] = [](NativeContext& call) {
        if (GameEntity* entity = Find(call, 0)) {
            const Vec3 angles = ReadVec3(call, 1);
            const int order = Order(call, 4);
            entity->rotation =
                order == kRotationOrder ? angles : RotationDegrees(RotationMatrix(angles, order));
        }
    };
    handlers[HashOf<Native::GET_ENTITY_ROTATION>()] = [](NativeContext& call) {
        if (const GameEntity* entity = Find(call, 0)) {
            const Entities& entities = TheWorld().entities;
            const int order = Order(call, 1);
            ReturnVec3(call, order == kRotationOrder
                                 ? entities.WorldRotation(*entity)
                                 : RotationDegrees(entities.WorldPose(*entity).rotation, order));
        }
    };
    // The yaw, within [0, 360): in order 2 it is the heading of the forward vector.
    handlers[HashOf<Native::GET_ENTITY_HEADING>()] = [](NativeContext& call) {
        if (const GameEntity* entity = Find(call, 0)) {
            call.ReturnFloat(Wrap360(TheWorld().entities.WorldRotation(*entity).z));
        }
    };
    handlers[HashOf<Native::GET_ENTITY_FORWARD_VECTOR>()] = [](NativeContext& call) {
        if (const GameEntity* entity = Find(call, 0)) {
            ReturnVec3(call, ToVec3(TheWorld().entities.WorldPose(*entity).Forward()));
        }
    };
    handlers[HashOf<Native::ATTACH_ENTITY_TO_ENTITY>()] = [](NativeContext& call) {
        GameEntity* entity = Find(call, 0);
        if (entity != nullptr && Find(call, 1) != nullptr && call.Int(0) != call.Int(1)) {
            entity->attachedTo = call.Int(1);
            entity->offset = ReadVec3(call, 3);
            entity->attachRotation = ReadVec3(call, 6);
        }
    };
    // Motion: see world/Motion.h for forces, velocities, the ground and the water.
    // Pushed as entity, forceType, x, y, z, component, isDirectionRel, isForceRel, p8.
    handlers[HashOf<Native::APPLY_FORCE_TO_ENTITY_CENTER_OF_MASS>()] = [](NativeContext& call) {
        if (GameEntity* entity = Find(call, 0)) {
            ApplyForce(TheWorld().entities, *entity, call.Int(1), ReadVec3(call, 2), call.Bool(6),
                       call.Bool(7));
        }
    };
    handlers[HashOf<Native::SET_ENTITY_VELOCITY>()] = [](NativeContext& call) {
        if (GameEntity* entity = Find(call, 0)) {
            SetVelocity(TheWorld().entities, *entity, ReadVec3(call, 1));
        }
    };
    // World axes whatever "p1" (the database names it no more) says: the game's own velocity
    // in the entity's axes comes from another native (GET_ENTITY_SPEED_VECTOR, "relative"),
    // and the plug-in, written against the game, both dots this answer with the world
    // forward vector (p1 = 1) and adds world forward vectors to it (p1 = 0), which agree only
    // in world axes.
    handlers[HashOf<Native::GET_ENTITY_VELOCITY>()] = [](NativeContext& call) {
        if (const GameEntity* entity = Find(call, 0)) {
            ReturnVec3(call, WorldVelocity(TheWorld().entities, *entity));
        }
    };
    handlers[HashOf<Native::GET_ENTITY_SPEED>()] = [](NativeContext& call) {
        if (const GameEntity* entity = Find(call, 0)) {
            const glm::dvec3 velocity = ToGlm(WorldVelocity(TheWorld().entities, *entity));
            call.ReturnFloat(static_cast<float>(glm::length(velocity)));
        }
    };
    handlers[HashOf<Native::GET_ENTITY_HEIGHT_ABOVE_GROUND>()] = [](NativeContext& call) {
        if (const GameEntity* entity = Find(call, 0)) {
            const World& world = TheWorld();
            call.ReturnFloat(HeightAboveGround(world.entities, *entity, world.ground));
        }
    };
    handlers[HashOf<Native::IS_ENTITY_IN_WATER>()] = [](NativeContext& call) {
        if (const GameEntity* entity = Find(call, 0)) {
            const World& world = TheWorld();
            call.ReturnBool(InWater(world.entities, *entity, world.ground, world.water));
        }
    };
    // Vehicles only, as the game's: anything else is left as it is.
    handlers[HashOf<Native::SET_VEHICLE_FORWARD_SPEED>()] = [](NativeContext& call) {
        if (GameEntity* vehicle = Find(call, 0); vehicle && vehicle->kind == EntityKind::Vehicle) {
            SetForwardSpeed(TheWorld().entities, *vehicle, call.Float(1));
        }
    };
    handlers[HashOf<Native::ADD_EXPLOSION>()] = [](NativeContext& call) {
        World& world = TheWorld();
        world.entities.explosions.push_back(Explosion{world.frame, ReadVec3(call, 0), call.Int(3)});
    };
    handlers[HashOf<Native::START_EXPENSIVE_SYNCHRONOUS_SHAPE_TEST_LOS_PROBE>()] =
        [](NativeContext& call) {
            World& world = TheWorld();
            const std::int32_t handle =
                static_cast<std::int32_t>(world.entities.lineTests.size()) + 1;
            LineTest test;
            test.handle = handle;
            test.from = ReadVec3(call, 0);
            test.to = ReadVec3(call, 3);
            test.ignored = call.Int(7);
            test.frame = world.frame;
            const LineHit hit = TraceLine(world.entities, world.ground, world.water, test.from,
                                          test.to, test.ignored);
            test.hit = hit.hit;
            test.hitAt = hit.at;
            test.hitEntity = hit.entity;
            world.entities.lineTests.push_back(test);
            call.ReturnInt(handle);
        };
    // Answers 2 (the result is ready) for a test this world started, and then invalidates
    // the handle, as the database says; 0 for a handle read before or never given, whose
    // outputs then read as no hit.
    handlers[HashOf<Native::GET_SHAPE_TEST_RESULT>()] = [](NativeContext& call) {
        World& world = TheWorld();
        const std::int32_t handle = call.Int(0);
        LineTest* test = nullptr;
        if (handle >= 1 && static_cast<std::size_t>(handle) <= world.entities.lineTests.size()) {
            test = &world.entities.lineTests[static_cast<std::size_t>(handle) - 1];
            if (test->read) {
                test = nullptr;
            } else {
                test->read = true;
            }
        }
        Vector3 at;
        Vector3 normal;
        if (test != nullptr && test->hit) {
            at.x = test->hitAt.x;
            at.y = test->hitAt.y;
            at.z = test->hitAt.z;
            normal.z = 1.0f;
        }
        *call.Out<std::int32_t>(1) = test != nullptr && test->hit ? 1 : 0;
        *call.Out<Vector3>(2) = at;
        *call.Out<Vector3>(3) = normal;
        *call.Out<std::int32_t>(4) = test != nullptr ? test->hitEntity : 0;
        call.ReturnInt(test != nullptr ? 2 : 0);
    };
    // Only a loaded dictionary's clip plays; the game drops the task otherwise.
    handlers[HashOf<Native::TASK_PLAY_ANIM>()] = [](NativeContext& call) {
        if (GameEntity* ped = Find(call, 0); ped != nullptr && ped->kind == EntityKind::Ped &&
                                             AnimDictionaryLoaded(call.String(1))) {
            ped->animDictionary = call.String(1);
            ped->animName = call.String(2);
        }
    };
}

}  // namespace standin
