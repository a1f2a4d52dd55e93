// Game vehicles: made from loaded models, their engines and lights.
#include "natives/Lifetime.h"

namespace standin {

void AddVehicleNatives(NativeHandlers& handlers) {
    // As with props, a model that has not loaded makes nothing and answers 0.
    handlers[HashOf<Native::CREATE_VEHICLE>()] = [](NativeContext& call) {
        World& world = TheWorld();
        if (!ModelLoaded(world, call.UInt(0))) {
            call.ReturnInt(0);
            return;
        }
        const Vec3 at{call.Float(1), call.Float(2), call.Float(3)};
        GameEntity& vehicle = world.entities.Create(EntityKind::Vehicle, call.UInt(0), at);
        vehicle.rotation.z = call.Float(4);
        call.ReturnInt(vehicle.handle);
    };
    handlers[HashOf<Native::SET_VEHICLE_ENGINE_ON>()] = [](NativeContext& call) {
        GameEntity* vehicle = TheWorld().entities.Find(call.Int(0));
        if (vehicle != nullptr && vehicle->kind == EntityKind::Vehicle) {
            vehicle->engineOn = call.Bool(1);
        }
    };
    // The game's vehicle lights have no part in what the stand-in shows: the add-on
    // vehicle's lights are props of their own.
    handlers[HashOf<Native::SET_VEHICLE_LIGHTS>()] = [](NativeContext&) {};
}

}  // namespace standin
