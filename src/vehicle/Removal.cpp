// Removal: every entity recorded for the vehicle is deleted, each only if it still exists
// (the game may have destroyed it, or a spawn stopped before making it).
#include "runtime/Routines.h"
#include "vehicle/Assembly.h"
#include "vehicle/VehicleState.h"

namespace {

void DeleteIfExists(Entity& entity) {
    if (CallNative<Native::DOES_ENTITY_EXIST>(entity)) {
        CallNative<Native::DELETE_ENTITY>(&entity);
    }
    // The game clears a handle it deletes; one it no longer knew is cleared too, because
    // the game hands out handles again and a stale one could later name someone else's
    // entity for the next removal to delete.
    entity = 0;
}

void DeleteAll(std::vector<Entity>& entities) {
    for (Entity& entity : entities) {
        DeleteIfExists(entity);
    }
}

}  // namespace

void RemoveVehicle(VehicleManager& manager) {
    ActiveVehicleRecord& v = ActiveVehicle;
    v.engineRunning = false;
    // Made even with no vehicle: the game ignores handle 0.
    CallNative<Native::SET_VEHICLE_ENGINE_ON>(v.vehicle, 0, 1);
    manager.engineTogglePending = true;
    CallNative<Native::WARP_PED_OUT_OF_VEHICLE>(PlayerPed());
    // One frame for the vehicle routine to see the engine off before anything goes.
    StepWait(1);

    if (CallNative<Native::DOES_ENTITY_EXIST>(v.driverClone)) {
        CallNative<Native::DELETE_PED>(&v.driverClone);
    }
    v.driverClone = 0;
    for (Entity* single : {&v.vehicle, &v.tankTop, &v.ospreyLeftBlade, &v.ospreyRightBlade,
                           &v.ospreyRightThruster, &v.ospreyLeftThruster, &v.cargobobDoor,
                           &v.cargobobFrontBlade, &v.cargobobRearBlade, &v.ospreyDoor}) {
        DeleteIfExists(*single);
    }
    v.driverSeated = false;
    DeleteIfExists(v.bodyObject);

    DeleteAll(v.exhausts);
    v.exhausts.clear();
    manager.exhaustSmokeOn = false;
    DeleteAll(v.frontWheels);
    v.frontWheels.clear();
    DeleteAll(v.rearWheels);
    v.rearWheels.clear();
    v.frontWheelOffsets.clear();
    v.rearWheelOffsets.clear();
    DeleteAll(v.headlights);
    v.headlights.clear();
    DeleteAll(v.brakelights);
    v.brakelights.clear();
    DeleteAll(v.propellers);
    DeleteAll(v.topBlades);
    DeleteAll(v.rearBlades);
    v.propellers.clear();
    v.propellerOffsets.clear();
    v.propellerRotations.clear();
    v.topBlades.clear();
    v.topBladeOffsets.clear();
    v.rearBlades.clear();
    v.rearBladeOffsets.clear();

    v.cloneOffset = Vector3();
    v.cloneRotation = Vector3();
    v.bodyObject = 0;
    v.vehicle = 0;
}
