// Removal, on the menu routine alone: the record is taken out whole as it begins, the engine
// stops and the player gets out, the vehicle routine sees that for a frame, and then every
// entity the record holds is deleted in one walk with no wait inside.
#include <iostream>
#include <string>
#include <utility>

#include "runtime/Log.h"
#include "runtime/Routines.h"
#include "vehicle/Assembly.h"
#include "vehicle/VehicleState.h"

namespace {

// What a removal leaves in the active record: the names of the vehicle that went (the engine
// sound plays its stop clip by the sound type, the lines name the vehicle), the horse still
// carried along, which the seat sets down, and the count of vehicles gone, which tells a
// waiting step its vehicle went. Everything else is as a fresh load has it: no engine
// running, no warp queued, the engine's first start pending, no smoke effects.
ActiveVehicleRecord RecordAfterRemoval(const ActiveVehicleRecord& gone) {
    ActiveVehicleRecord after;
    after.name = gone.name;
    after.kind = gone.kind;
    after.soundType = gone.soundType;
    after.weaponType = gone.weaponType;
    after.currentSpeed = gone.currentSpeed;
    after.horseAttached = gone.horseAttached;
    after.attachedHorse = gone.attachedHorse;
    after.generation = gone.generation + 1;
    return after;
}

}  // namespace

// The manager outlives vehicles: a removal leaves it as it is.
void RemoveVehicle(VehicleManager&) {
    // From here on the active record describes no vehicle, so no step of the vehicle routine,
    // whichever of the routines runs first in a frame, acts on what is taken apart: a warp
    // key pressed now finds nothing to warp into, and a step that waited finds its vehicle
    // gone when it wakes.
    ActiveVehicleRecord going = std::move(ActiveVehicle);
    ActiveVehicle = RecordAfterRemoval(going);
    // A base the game has taken away is not switched off: its handle may name the game's own
    // vehicle by now. The call is made even with no vehicle: the game ignores handle 0.
    ForgetIfGone(going, going.vehicle);
    CallNative<Native::SET_VEHICLE_ENGINE_ON>(going.vehicle, 0, 1);
    CallNative<Native::WARP_PED_OUT_OF_VEHICLE>(PlayerPed());
    // One frame for the vehicle routine to see the engine off and the player out (it stops
    // the engine sound and shows the player) before anything goes.
    StepWait(1);
    // The smoke ends with its markers. Its effects are forgotten with the record, never
    // stopped later: by then the game may have given their handles to effects of its own.
    WalkRecordedEntities(going, [&going](Entity& entity, RecordedRole role) {
        DeleteIfOurs(going, entity, role == RecordedRole::DriverFigure);
        return false;
    });
}

void RemoveLostVehicle() {
    const ActiveVehicleRecord& v = ActiveVehicle;
    if (v.lost == nullptr) {
        return;
    }
    // What is left is no vehicle a player could use: the rest goes too, the engine stops, and
    // the player is shown again where they were.
    LogLine(std::cerr, std::string("AddonVehicles: the game took away the ") + v.lost + " of \"" +
                           v.name + "\"; the rest of it is removed");
    RemoveVehicle(vehicleManager);
}
