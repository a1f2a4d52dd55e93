// The player's ped and peds getting into and out of vehicles.
#include "natives/Lifetime.h"

namespace standin {

void AddPedNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::PLAYER_PED_ID>()] = [](NativeContext& call) {
        call.ReturnInt(TheWorld().entities.playerPed);
    };
    handlers[HashOf<Native::DELETE_PED>()] = [](NativeContext& call) {
        DeleteEntityAt(call, EntityKind::Ped);
    };
    handlers[HashOf<Native::TASK_WARP_PED_INTO_VEHICLE>()] = [](NativeContext& call) {
        World& world = TheWorld();
        GameEntity* ped = world.entities.Find(call.Int(0));
        const GameEntity* vehicle = world.entities.Find(call.Int(1));
        if (ped != nullptr && ped->kind == EntityKind::Ped && vehicle != nullptr &&
            vehicle->kind == EntityKind::Vehicle) {
            ped->inVehicle = vehicle->handle;
            ped->vehicleSeat = call.Int(2);
        }
    };
    handlers[HashOf<Native::WARP_PED_OUT_OF_VEHICLE>()] = [](NativeContext& call) {
        if (GameEntity* ped = TheWorld().entities.Find(call.Int(0))) {
            ped->inVehicle = 0;
            ped->vehicleSeat = 0;
        }
    };
}

}  // namespace standin
