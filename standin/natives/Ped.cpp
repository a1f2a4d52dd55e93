// The player's ped and peds getting into and out of vehicles.
#include "natives/Lifetime.h"
#include "world/Seats.h"

namespace standin {

void AddPedNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::PLAYER_PED_ID>()] = [](NativeContext& call) {
        call.ReturnInt(TheWorld().entities.playerPed);
    };
    handlers[HashOf<Native::DELETE_PED>()] = [](NativeContext& call) {
        DeleteEntityAt(call, EntityKind::Ped);
    };
    // A task, taken up (or refused) at the game's next update (world/Seats.h).
    handlers[HashOf<Native::TASK_WARP_PED_INTO_VEHICLE>()] = [](NativeContext& call) {
        World& world = TheWorld();
        const GameEntity* ped = world.entities.Find(call.Int(0));
        if (ped != nullptr && ped->kind == EntityKind::Ped) {
            QueueWarp(world, ped->handle, call.Int(1), call.Int(2));
        }
    };
    handlers[HashOf<Native::WARP_PED_OUT_OF_VEHICLE>()] = [](NativeContext& call) {
        World& world = TheWorld();
        if (GameEntity* ped = world.entities.Find(call.Int(0))) {
            LeaveVehicle(world.entities, *ped);
        }
    };
}

}  // namespace standin
