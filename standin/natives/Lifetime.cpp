// Entities coming and going: props made from loaded models, existence, deletion and
// visibility.
#include "natives/Lifetime.h"

#include "host/Scheduler.h"
#include "world/Events.h"
#include "world/Seats.h"

namespace standin {

bool ModelLoaded(const World& world, std::uint32_t model) {
    const ModelState* found = FindModel(world.streaming, model);
    return found != nullptr && !found->neverLoads && found->requestedAtFrame >= 0 &&
           world.frame - found->requestedAtFrame >= world.streaming.modelLoadFrames &&
           world.tick - found->requestedAtTick >= found->lateMs;
}

bool ModelOfKind(World& world, std::uint32_t model, ModelKind kind) {
    const ModelState* found = FindModel(world.streaming, model);
    return found != nullptr && found->kind == kind;
}

namespace {

// Outside the routines (a unit test calling the plug-in directly) the host's own thread stands
// for the script.
std::string CallingScript() {
    const std::string* routine = Scheduler::CurrentName();
    return routine != nullptr ? *routine : std::string();
}

}  // namespace

void DeleteEntityAt(NativeContext& call, EntityKind kind) {
    World& world = TheWorld();
    auto* handle = call.Out<std::int32_t>(0);
    GameEntity* entity = world.entities.Find(*handle);
    if (entity == nullptr || entity->kind != kind || entity->handle == world.entities.playerPed) {
        return;
    }
    // "The vehicle must be a mission entity to delete" (the database, on DELETE_VEHICLE), of
    // the calling script thread: one made by the plug-in's other routine, or the game's own,
    // is taken over first (SET_ENTITY_AS_MISSION_ENTITY with grabFromOtherScript), or the
    // delete does nothing. The stricter reading of what the game leaves open.
    if (!MissionEntityOfCaller(*entity)) {
        world.entities.refusedDeletes.push_back(
            RefusedDelete{world.frame, entity->handle, CallingScript()});
        return;
    }
    RemoveEntity(world, *handle);
    // The game clears the handle it was given, so a deleted entity's handle is never used
    // again by mistake; the plug-in must not count on it either way.
    *handle = 0;
}

void MarkMadeByCallingScript(GameEntity& entity) {
    entity.scriptMade = true;
    entity.missionEntity = true;
    entity.ownerScript = CallingScript();
}

bool MissionEntityOfCaller(const GameEntity& entity) {
    return entity.missionEntity && entity.ownerScript == CallingScript();
}

bool TakeFailingCreate(World& world, std::uint32_t model) {
    auto& failing = world.events.failingCreates;
    const auto found = failing.find(model);
    if (found == failing.end()) {
        return false;
    }
    failing.erase(found);
    return true;
}

// Creation answers 0 and makes nothing for a model that has not loaded, as the game does:
// a plug-in that skips its model wait sees its props go missing. Nor does it make an object of
// a vehicle's model: the game keeps the kinds apart, and making an object of a vehicle model is
// known to make nothing on this engine (the stricter reading of it: nothing at all).
void AddLifetimeNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::CREATE_OBJECT>()] = [](NativeContext& call) {
        World& world = TheWorld();
        if (!ModelLoaded(world, call.UInt(0)) ||
            !ModelOfKind(world, call.UInt(0), ModelKind::Object) ||
            TakeFailingCreate(world, call.UInt(0))) {
            call.ReturnInt(0);
            return;
        }
        const Vec3 at{call.Float(1), call.Float(2), call.Float(3)};
        GameEntity& entity = world.entities.Create(EntityKind::Object, call.UInt(0), at);
        MarkMadeByCallingScript(entity);
        call.ReturnInt(entity.handle);
    };
    handlers[HashOf<Native::DOES_ENTITY_EXIST>()] = [](NativeContext& call) {
        call.ReturnBool(TheWorld().entities.Find(call.Int(0)) != nullptr);
    };
    // The game answers for the calling script thread, as its own scripts use it (after
    // IS_ENTITY_A_MISSION_ENTITY, to decide whether to take an entity over): an entity the
    // plug-in's other routine made is not this one's. The stricter of the readings the
    // database leaves open, so that a plug-in relying on it fails here as it would in the
    // game. The game's own entities, and a handle that names nothing, answer false.
    handlers[HashOf<StandinNative::DOES_ENTITY_BELONG_TO_THIS_SCRIPT>()] = [](NativeContext& call) {
        const GameEntity* entity = TheWorld().entities.Find(call.Int(0));
        call.ReturnBool(entity != nullptr && MissionEntityOfCaller(*entity));
    };
    // Makes the entity a mission entity of the calling script thread: one that is no script's
    // (the game's own) always, one of another script only with grabFromOtherScript.
    handlers[HashOf<Native::SET_ENTITY_AS_MISSION_ENTITY>()] = [](NativeContext& call) {
        GameEntity* entity = TheWorld().entities.Find(call.Int(0));
        if (entity == nullptr || entity->handle == TheWorld().entities.playerPed) {
            return;
        }
        if (!entity->missionEntity || entity->ownerScript == CallingScript() || call.Bool(2)) {
            entity->missionEntity = true;
            entity->ownerScript = CallingScript();
        }
    };
    // The model it was made from; on a handle the game gave to an entity of its own, that
    // entity's model. A handle that names nothing answers 0.
    handlers[HashOf<Native::GET_ENTITY_MODEL>()] = [](NativeContext& call) {
        const GameEntity* entity = TheWorld().entities.Find(call.Int(0));
        call.ReturnInt(entity != nullptr ? static_cast<std::int32_t>(entity->model) : 0);
    };
    // A dead ped or a wrecked vehicle; a handle that names nothing counts as dead too.
    handlers[HashOf<Native::IS_ENTITY_DEAD>()] = [](NativeContext& call) {
        const GameEntity* entity = TheWorld().entities.Find(call.Int(0));
        call.ReturnBool(entity == nullptr || entity->dead);
    };
    // Deleting takes the address of the handle. Any kind goes, peds too, as the database's
    // comment has it; the player's ped never does.
    handlers[HashOf<Native::DELETE_ENTITY>()] = [](NativeContext& call) {
        World& world = TheWorld();
        if (const GameEntity* entity = world.entities.Find(*call.Out<std::int32_t>(0))) {
            DeleteEntityAt(call, entity->kind);
        }
    };
    handlers[HashOf<Native::SET_ENTITY_VISIBLE>()] = [](NativeContext& call) {
        if (GameEntity* entity = TheWorld().entities.Find(call.Int(0))) {
            entity->visible = call.Bool(1);
        }
    };
    // Nothing in the stand-in's world moves an entity by itself that freezing would stop
    // here; the call is accepted and checked like any other.
    handlers[HashOf<Native::FREEZE_ENTITY_POSITION>()] = [](NativeContext&) {};
}

}  // namespace standin
