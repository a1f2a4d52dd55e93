// Removal, on the menu routine alone: the record is taken out whole as it begins, the engine
// stops and the player gets out, the vehicle routine sees that for a frame, and then every
// entity the record holds is deleted in one walk with no wait inside.
#include <iostream>
#include <string>
#include <tuple>
#include <utility>

#include "runtime/Log.h"
#include "runtime/Routines.h"
#include "runtime/Wrappers.h"
#include "vehicle/VehicleState.h"

namespace {

// What a removal leaves in the active record: what the vehicle that went keeps over it, the
// count of vehicles gone moved on, and everything else as a fresh load has it (the record's
// tables, vehicle/VehicleState.h).
ActiveVehicleRecord RecordAfterRemoval(const ActiveVehicleRecord& gone) {
    ActiveVehicleRecord after;
    std::apply([&](auto... kept) { ((after.*kept = gone.*kept), ...); },
               record_table::kKeptOverRemoval);
    ++after.generation;
    return after;
}

const char* LostWords(LostPart lost) {
    return lost == LostPart::Base ? "base vehicle" : "body";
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
    // the engine sound and shows the player) before anything goes: the driver figure stands in
    // for the player until they are shown, even when the vehicle routine runs first in a frame.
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
    if (v.lost == LostPart::None) {
        return;
    }
    // What is left is no vehicle a player could use: the rest goes too, the engine stops, and
    // the player is shown again where they were.
    LogLine(std::cerr, std::string("AddonVehicles: the game took away the ") + LostWords(v.lost) +
                           " of \"" + v.name + "\"; the rest of it is removed");
    RemoveVehicle(vehicleManager);
}
