// Removal, in two halves: stopping the engine and getting the player out, which the vehicle
// routine must see for a frame, and deleting what was recorded, in one walk of the record
// and with no wait inside, so that no routine can run in the middle of it. Either routine
// may find the vehicle must go (the player's Delete Vehicle, a spawn, the game taking the
// base or body away), but only one removal deletes, and never while a spawn is half built.
#include <cstdint>
#include <iostream>
#include <string>

#include "runtime/Log.h"
#include "runtime/Routines.h"
#include "vehicle/Assembly.h"
#include "vehicle/VehicleState.h"

namespace {

// The first half: from here on, a step that waited for this vehicle finds it gone.
void StopAndUnseat(VehicleManager& manager) {
    ActiveVehicleRecord& v = ActiveVehicle;
    ++v.generation;
    v.engineRunning = false;
    // Unseated now, not once the entities are gone: a step of the vehicle routine that waited
    // meanwhile (the driver's animation) must not find a seated driver and start the engine
    // of a vehicle on its way out.
    v.driverSeated = false;
    // A base the game has taken away is not switched off: its handle may name the game's
    // own vehicle by now.
    if (v.vehicle != 0 && !StillOurs(v.vehicle)) {
        v.createdModels.erase(v.vehicle);
        v.vehicle = 0;
    }
    // Made even with no vehicle: the game ignores handle 0.
    CallNative<Native::SET_VEHICLE_ENGINE_ON>(v.vehicle, 0, 1);
    manager.engineTogglePending = true;
    CallNative<Native::WARP_PED_OUT_OF_VEHICLE>(PlayerPed());
}

// The second half: every recorded entity that is still ours is deleted, and the record
// describes no vehicle.
void DeleteRecordedEntities(VehicleManager& manager) {
    ActiveVehicleRecord& v = ActiveVehicle;
    WalkRecordedEntities(v, [](Entity& entity, RecordedRole role) {
        DeleteIfOurs(entity, role == RecordedRole::DriverFigure);
        return false;
    });
    v.driverFigureFailed = false;
    v.driverSeated = false;
    manager.exhaustSmokeOn = false;
    // The smoke ended with its markers. Its handles are forgotten, never stopped later: by
    // then the game may have given them to effects of its own.
    manager.exhaustEffects.clear();
    // Offsets are recorded before their props are made, so a spawn abandoned in between
    // leaves offsets without entities.
    v.frontWheelOffsets.clear();
    v.rearWheelOffsets.clear();
    v.propellerOffsets.clear();
    v.propellerRotations.clear();
    v.topBladeOffsets.clear();
    v.rearBladeOffsets.clear();
    v.cloneOffset = Vector3();
    v.cloneRotation = Vector3();
    v.createdModels.clear();
    v.lost = nullptr;
}

// What the game left of a vehicle whose base or body it took: removed from the vehicle
// routine, unless the menu routine began a removal or a spawn while this one waited its frame
// (that one deletes, and what it builds afterwards is not ours to touch).
void RemoveWhatIsLeft(VehicleManager& manager) {
    StopAndUnseat(manager);
    const std::uint32_t generation = ActiveVehicle.generation;
    StepWait(1);
    if (ActiveVehicle.generation == generation && !ActiveVehicle.changing) {
        DeleteRecordedEntities(manager);
    }
}

}  // namespace

void RemoveVehicle(VehicleManager& manager) {
    const RecordChanging changing;
    StopAndUnseat(manager);
    // One frame for the vehicle routine to see the engine off before anything goes.
    StepWait(1);
    DeleteRecordedEntities(manager);
}

void ForgetLostEntities() {
    ActiveVehicleRecord& v = ActiveVehicle;
    // What the game took is forgotten even while the menu routine builds or takes the vehicle
    // apart, so that no step acts on its handle meanwhile; only the removal it calls for waits
    // until the menu routine is done.
    WalkRecordedEntities(v, [&v](Entity& entity, RecordedRole role) {
        if (StillOurs(entity)) {
            return true;
        }
        if (v.lost == nullptr && role == RecordedRole::Base) {
            v.lost = "base vehicle";
        } else if (v.lost == nullptr && role == RecordedRole::Body) {
            v.lost = "body";
        }
        // A lost driver figure is made again by the seat; a lost part is driven without.
        v.createdModels.erase(entity);
        return false;
    });
    if (v.lost != nullptr && !v.changing) {
        // What is left is no vehicle a player could use: the rest goes too, the engine
        // stops, and the player is shown again where they were.
        LogLine(std::cerr, std::string("AddonVehicles: the game took away the ") + v.lost +
                               " of \"" + v.name + "\"; the rest of it is removed");
        RemoveWhatIsLeft(vehicleManager);
    }
}
