#include "host/NativeRegistry.h"
#include "world/World.h"

namespace standin {

namespace {

GameEntity* Find(NativeContext& call, int argument) {
    return TheWorld().entities.Find(call.Int(argument));
}

Vec3 ReadVec3(NativeContext& call, int first) {
    return Vec3{call.Float(first), call.Float(first + 1), call.Float(first + 2)};
}

}  // namespace

// Natives on entities that are gone, or never were, do nothing and answer zero, as the
// game's do.
void AddEntityNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::GET_ENTITY_COORDS>()] = [](NativeContext& call) {
        if (const GameEntity* entity = Find(call, 0)) {
            const Vec3 at = TheWorld().entities.WorldPosition(*entity);
            Vector3 result;
            result.x = at.x;
            result.y = at.y;
            result.z = at.z;
            call.ReturnVector(result);
        }
    };
    handlers[HashOf<Native::SET_ENTITY_COORDS>()] = [](NativeContext& call) {
        if (GameEntity* entity = Find(call, 0)) {
            entity->position = ReadVec3(call, 1);
        }
    };
    handlers[HashOf<Native::SET_ENTITY_ROTATION>()] = [](NativeContext& call) {
        if (GameEntity* entity = Find(call, 0)) {
            entity->rotation = ReadVec3(call, 1);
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
    handlers[HashOf<Native::APPLY_FORCE_TO_ENTITY_CENTER_OF_MASS>()] = [](NativeContext& call) {
        if (GameEntity* entity = Find(call, 0)) {
            const Vec3 force = ReadVec3(call, 2);
            entity->forces.push_back(force);
            // A unit mass: the push shows in the velocity at once.
            entity->velocity.x += force.x;
            entity->velocity.y += force.y;
            entity->velocity.z += force.z;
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
            world.entities.lineTests.push_back(
                LineTest{handle, ReadVec3(call, 0), ReadVec3(call, 3), call.Int(7)});
            call.ReturnInt(handle);
        };
    handlers[HashOf<Native::TASK_PLAY_ANIM>()] = [](NativeContext& call) {
        if (GameEntity* ped = Find(call, 0); ped != nullptr && ped->kind == EntityKind::Ped) {
            ped->animDictionary = call.String(1);
            ped->animName = call.String(2);
        }
    };
}

}  // namespace standin
