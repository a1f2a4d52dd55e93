// Removal: every entity recorded for the vehicle is deleted, each only if it is still ours
// (the game may have destroyed it, or given its handle to something of its own, or a spawn
// stopped before making it). And what the game took away is forgotten every frame.
#include <cstddef>
#include <iostream>
#include <string>

#include "runtime/Log.h"
#include "runtime/Routines.h"
#include "vehicle/Assembly.h"
#include "vehicle/VehicleState.h"

namespace {

void DeleteIfExists(Entity& entity) {
    if (StillOurs(entity)) {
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
    if (v.vehicle != 0 && !StillOurs(v.vehicle)) {
        v.vehicle = 0;
    }
    // Made even with no vehicle: the game ignores handle 0.
    CallNative<Native::SET_VEHICLE_ENGINE_ON>(v.vehicle, 0, 1);
    manager.engineTogglePending = true;
    CallNative<Native::WARP_PED_OUT_OF_VEHICLE>(PlayerPed());
    // One frame for the vehicle routine to see the engine off before anything goes.
    StepWait(1);

    if (StillOurs(v.driverClone)) {
        CallNative<Native::DELETE_PED>(&v.driverClone);
    }
    v.driverClone = 0;
    v.driverFigureFailed = false;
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
    // The smoke ended with its markers. Its handles are forgotten, never stopped later: by
    // then the game may have given them to effects of its own.
    manager.exhaustEffects.clear();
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

namespace {

// Drops the handles the game took away from a list, with the offsets that go with them.
template <class... Paired>
void ForgetLost(std::vector<Entity>& entities, Paired&... paired) {
    for (std::size_t i = entities.size(); i-- > 0;) {
        if (!StillOurs(entities[i])) {
            entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(i));
            ((i < paired.size()
                  ? (void)paired.erase(paired.begin() + static_cast<std::ptrdiff_t>(i))
                  : (void)0),
             ...);
        }
    }
}

}  // namespace

void ForgetLostEntities() {
    ActiveVehicleRecord& v = ActiveVehicle;
    if (v.vehicle == 0 && v.bodyObject == 0) {
        return;  // nothing built, or a spawn still waiting for its body's model
    }
    const bool baseLost = v.vehicle != 0 && !StillOurs(v.vehicle);
    const bool bodyLost = v.bodyObject != 0 && !StillOurs(v.bodyObject);
    if (baseLost || bodyLost) {
        // What is left is no vehicle a player could use: the rest goes too, the engine
        // stops, and the player is shown again where they were.
        LogLine(std::cerr, std::string("AddonVehicles: the game took away the ") +
                               (baseLost ? "base vehicle" : "body") + " of \"" + v.name +
                               "\"; the rest of it is removed");
        if (baseLost) {
            v.vehicle = 0;
        }
        if (bodyLost) {
            v.bodyObject = 0;
        }
        RemoveVehicle(vehicleManager);
        return;
    }
    for (Entity* single : {&v.tankTop, &v.ospreyLeftBlade, &v.ospreyRightBlade,
                           &v.ospreyRightThruster, &v.ospreyLeftThruster, &v.cargobobDoor,
                           &v.cargobobFrontBlade, &v.cargobobRearBlade, &v.ospreyDoor}) {
        if (*single != 0 && !StillOurs(*single)) {
            *single = 0;
        }
    }
    if (v.driverClone != 0 && !StillOurs(v.driverClone)) {
        v.driverClone = 0;  // the seat makes another
    }
    ForgetLost(v.frontWheels, v.frontWheelOffsets);
    ForgetLost(v.rearWheels, v.rearWheelOffsets);
    ForgetLost(v.exhausts);
    ForgetLost(v.headlights);
    ForgetLost(v.brakelights);
    ForgetLost(v.propellers, v.propellerOffsets, v.propellerRotations);
    ForgetLost(v.topBlades, v.topBladeOffsets);
    ForgetLost(v.rearBlades, v.rearBladeOffsets);
}
