// Game vehicles: made from loaded models, their engines and lights.
#include "natives/Lifetime.h"

#include "world/Draft.h"

namespace standin {

void AddVehicleNatives(NativeHandlers& handlers) {
    // As with props, a model that has not loaded makes nothing and answers 0, and so does one
    // that is not a vehicle's.
    handlers[HashOf<Native::CREATE_VEHICLE>()] = [](NativeContext& call) {
        World& world = TheWorld();
        if (!ModelLoaded(world, call.UInt(0)) ||
            !ModelOfKind(world, call.UInt(0), ModelKind::Vehicle) ||
            TakeFailingCreate(world, call.UInt(0))) {
            call.ReturnInt(0);
            return;
        }
        const Vec3 at{call.Float(1), call.Float(2), call.Float(3)};
        GameEntity& vehicle = world.entities.Create(EntityKind::Vehicle, call.UInt(0), at);
        vehicle.rotation.z = call.Float(4);
        MarkMadeByCallingScript(vehicle);
        // bDontAutoCreateDraftAnimals 0: a draft vehicle comes with its team.
        if (!call.Bool(7)) {
            HarnessTeam(world, vehicle);
        }
        call.ReturnInt(vehicle.handle);
    };
    // The horse in harness `harnessId` while it is still harnessed (riding on the vehicle),
    // else 0.
    handlers[HashOf<Native::GET_PED_IN_DRAFT_HARNESS>()] = [](NativeContext& call) {
        Entities& entities = TheWorld().entities;
        const GameEntity* vehicle = entities.Find(call.Int(0));
        const std::int32_t id = call.Int(1);
        std::int32_t horse = 0;
        if (vehicle != nullptr && id >= 0 &&
            static_cast<std::size_t>(id) < vehicle->harness.size()) {
            const GameEntity* ped = entities.Find(vehicle->harness[static_cast<std::size_t>(id)]);
            horse = ped != nullptr && ped->harnessedTo == vehicle->handle ? ped->handle : 0;
        }
        call.ReturnInt(horse);
    };
    handlers[HashOf<Native::SET_VEHICLE_ENGINE_ON>()] = [](NativeContext& call) {
        GameEntity* vehicle = TheWorld().entities.Find(call.Int(0));
        // A wreck's engine is dead for good.
        if (vehicle != nullptr && vehicle->kind == EntityKind::Vehicle && !vehicle->dead) {
            vehicle->engineOn = call.Bool(1);
        }
    };
    // The game's vehicle lights have no part in what the stand-in shows: the add-on
    // vehicle's lights are props of their own.
    handlers[HashOf<Native::SET_VEHICLE_LIGHTS>()] = [](NativeContext&) {};
    // The ped sitting in the seat (-1 the driver's), 0 when the seat is empty. Peds are
    // searched in handle order, so the answer never depends on anything but the world.
    handlers[HashOf<Native::GET_PED_IN_VEHICLE_SEAT>()] = [](NativeContext& call) {
        const std::int32_t vehicle = call.Int(0);
        const int seat = call.Int(1);
        for (const auto& [handle, entity] : TheWorld().entities.all) {
            if (entity.exists && entity.kind == EntityKind::Ped && vehicle != 0 &&
                entity.inVehicle == vehicle && entity.vehicleSeat == seat) {
                call.ReturnInt(handle);
                return;
            }
        }
        call.ReturnInt(0);
    };
}

}  // namespace standin
