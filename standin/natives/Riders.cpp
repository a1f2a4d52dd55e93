// Peds in and on vehicles: the vehicle a ped sits in, copies of peds, the last mount, how a
// ped keeps its seat, its tasks and bones; and entities taken off what they ride on.
#include "natives/Lifetime.h"
#include "world/Seats.h"
#include "world/Transform.h"
#include "world/World.h"

namespace standin {

namespace {

GameEntity* FindPed(NativeContext& call, int argument) {
    GameEntity* entity = TheWorld().entities.Find(call.Int(argument));
    return entity != nullptr && entity->kind == EntityKind::Ped ? entity : nullptr;
}

struct Bone {
    std::int32_t id;
    std::int32_t index;
    Vec3 at;  // in the ped's frame, from its origin at the hips
};

// Root, pelvis, neck, head and the hands, by the game's usual ids.
constexpr Bone kSkeleton[] = {
    {0, 0, {0.0f, 0.0f, 0.0f}},        {11816, 1, {0.0f, 0.0f, 0.0f}},
    {39317, 2, {0.0f, 0.0f, 0.55f}},   {31086, 3, {0.0f, 0.05f, 0.65f}},
    {18905, 4, {-0.25f, 0.2f, 0.05f}}, {57005, 5, {0.25f, 0.2f, 0.05f}},
};

const Bone* FindBone(std::int32_t id) {
    for (const Bone& bone : kSkeleton) {
        if (bone.id == id) {
            return &bone;
        }
    }
    return nullptr;
}

}  // namespace

void AddRiderNatives(NativeHandlers& handlers) {
    // The stand-in keeps no history of seats: the last vehicle (argument 1) is answered as
    // the one the ped sits in now, or 0.
    handlers[HashOf<Native::GET_VEHICLE_PED_IS_IN>()] = [](NativeContext& call) {
        const GameEntity* ped = FindPed(call, 0);
        const bool seated = ped != nullptr && TheWorld().entities.Find(ped->inVehicle) != nullptr;
        call.ReturnInt(seated ? ped->inVehicle : 0);
    };
    // The copy stands where the ped stands, turned as it is, shown, in no vehicle and with no
    // task, whatever the original is doing.
    handlers[HashOf<Native::CLONE_PED>()] = [](NativeContext& call) {
        World& world = TheWorld();
        const GameEntity* ped = FindPed(call, 0);
        if (ped == nullptr) {
            call.ReturnInt(0);
            return;
        }
        const Vec3 at = world.entities.WorldPosition(*ped);
        const Vec3 turned = world.entities.WorldRotation(*ped);
        const std::uint32_t model = ped->model;
        if (TakeFailingCreate(world, model)) {
            call.ReturnInt(0);
            return;
        }
        GameEntity& copy = world.entities.Create(EntityKind::Ped, model, at);
        copy.rotation = turned;
        MarkMadeByCallingScript(copy);
        call.ReturnInt(copy.handle);
    };
    handlers[HashOf<Native::GET_LAST_MOUNT>()] = [](NativeContext& call) {
        const GameEntity* ped = FindPed(call, 0);
        call.ReturnInt(ped != nullptr ? ped->lastMount : 0);
    };
    handlers[HashOf<Native::SET_PED_CAN_BE_KNOCKED_OFF_VEHICLE>()] = [](NativeContext& call) {
        if (GameEntity* ped = FindPed(call, 0)) {
            ped->knockOffVehicle = call.Int(1);
        }
    };
    // The tasks end at once: the ped stops its animation, and a warp not yet taken up is
    // dropped.
    handlers[HashOf<Native::CLEAR_PED_TASKS>()] = [](NativeContext& call) {
        if (GameEntity* ped = FindPed(call, 0)) {
            ped->animDictionary.clear();
            ped->animName.clear();
            ClearTasks(TheWorld(), ped->handle);
        }
    };
    // Bones by id (GET_PED_BONE_INDEX gives an index, a different number, as the game's do):
    // the stand-in's peds have a few bones at fixed places in the ped's own frame. An id the
    // skeleton lacks has index -1; its coordinates are the ped's own, as the game answers
    // the entity's root then. The offset is in the ped's axes.
    handlers[HashOf<Native::GET_PED_BONE_INDEX>()] = [](NativeContext& call) {
        const Bone* bone = FindPed(call, 0) != nullptr ? FindBone(call.Int(1)) : nullptr;
        call.ReturnInt(bone != nullptr ? bone->index : -1);
    };
    handlers[HashOf<Native::GET_PED_BONE_COORDS>()] = [](NativeContext& call) {
        if (const GameEntity* ped = FindPed(call, 0)) {
            const Bone* bone = FindBone(call.Int(1));
            const Vec3 local = bone != nullptr ? bone->at : Vec3{};
            const glm::dvec3 at = TheWorld().entities.WorldPose(*ped).ToWorld(
                ToGlm(local) + glm::dvec3(call.Float(2), call.Float(3), call.Float(4)));
            Vector3 result;
            result.x = static_cast<float>(at.x);
            result.y = static_cast<float>(at.y);
            result.z = static_cast<float>(at.z);
            call.ReturnVector(result);
        }
    };
    // Taken off, an entity stays where it was in the world, turned as it was.
    handlers[HashOf<Native::DETACH_ENTITY>()] = [](NativeContext& call) {
        World& world = TheWorld();
        GameEntity* entity = world.entities.Find(call.Int(0));
        if (entity != nullptr && entity->attachedTo != 0) {
            entity->position = world.entities.WorldPosition(*entity);
            entity->rotation = world.entities.WorldRotation(*entity);
            entity->attachedTo = 0;
        }
    };
    // What these change (a ped's reactions, ragdoll, collision, damage) has no part in what
    // the stand-in shows, where the driver figure only rides along; the calls are accepted
    // and checked like any other.
    handlers[HashOf<Native::SET_DECISION_MAKER>()] = [](NativeContext&) {};
    handlers[HashOf<Native::SET_RAGDOLL_BLOCKING_FLAGS>()] = [](NativeContext&) {};
    handlers[HashOf<Native::SET_BLOCKING_OF_NON_TEMPORARY_EVENTS>()] = [](NativeContext&) {};
    handlers[HashOf<Native::SET_PED_CAN_RAGDOLL>()] = [](NativeContext&) {};
    handlers[HashOf<Native::SET_ENTITY_COLLISION>()] = [](NativeContext&) {};
    handlers[HashOf<Native::SET_ENTITY_INVINCIBLE>()] = [](NativeContext&) {};
}

}  // namespace standin
