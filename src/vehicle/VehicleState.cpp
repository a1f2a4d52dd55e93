#include "vehicle/VehicleState.h"

#include <cstddef>

#include "runtime/Wrappers.h"

namespace {

// Drops what the visitor does not keep from a list, with the elements of the paired lists
// (offsets, rotations) at the same index.
template <class... Paired>
void WalkList(std::vector<Entity>& entities, const RecordVisitor& keep, Paired&... paired) {
    for (std::size_t i = 0; i < entities.size();) {
        if (keep(entities[i], RecordedRole::Part)) {
            ++i;
            continue;
        }
        const auto at = static_cast<std::ptrdiff_t>(i);
        entities.erase(entities.begin() + at);
        ((i < paired.size() ? (void)paired.erase(paired.begin() + at) : (void)0), ...);
    }
}

void WalkSingle(Entity& entity, RecordedRole role, const RecordVisitor& keep) {
    if (entity != 0 && !keep(entity, role)) {
        entity = 0;
    }
}

}  // namespace

void WalkRecordedEntities(ActiveVehicleRecord& v, const RecordVisitor& keep) {
    WalkSingle(v.driverClone, RecordedRole::DriverFigure, keep);
    WalkSingle(v.vehicle, RecordedRole::Base, keep);
    WalkList(v.draftTeam, keep);
    for (Entity* single : {&v.tankTop, &v.ospreyLeftBlade, &v.ospreyRightBlade,
                           &v.ospreyRightThruster, &v.ospreyLeftThruster, &v.cargobobDoor,
                           &v.cargobobFrontBlade, &v.cargobobRearBlade, &v.ospreyDoor}) {
        WalkSingle(*single, RecordedRole::Part, keep);
    }
    WalkSingle(v.bodyObject, RecordedRole::Body, keep);
    WalkList(v.exhausts, keep);
    WalkList(v.frontWheels, keep, v.frontWheelOffsets);
    WalkList(v.rearWheels, keep, v.rearWheelOffsets);
    WalkList(v.headlights, keep);
    WalkList(v.brakelights, keep);
    WalkList(v.propellers, keep, v.propellerOffsets, v.propellerRotations);
    WalkList(v.topBlades, keep, v.topBladeOffsets);
    WalkList(v.rearBlades, keep, v.rearBladeOffsets);
}

void RecordCreated(ActiveVehicleRecord& v, Entity entity, Hash model) {
    v.createdModels[entity] = model;
}

bool StillOurs(const ActiveVehicleRecord& v, Entity entity) {
    if (entity == 0) {
        return false;
    }
    const auto made = v.createdModels.find(entity);
    return made != v.createdModels.end() && CallNative<Native::DOES_ENTITY_EXIST>(entity) &&
           CallNative<Native::GET_ENTITY_MODEL>(entity) == made->second;
}

bool ForgetIfGone(ActiveVehicleRecord& v, Entity& entity) {
    if (StillOurs(v, entity)) {
        return true;
    }
    v.createdModels.erase(entity);
    entity = 0;
    return false;
}

void DeleteIfOurs(ActiveVehicleRecord& v, Entity& entity, bool ped) {
    // The game writes 0 into the handle it deletes.
    const Entity handle = entity;
    if (StillOurs(v, handle)) {
        // Each routine is a script thread of its own, and the game deletes only a mission
        // entity of the deleting thread: what the other routine made (the driver figure, made
        // by the seat) or the game made for us (a draft team) is taken over first.
        CallNative<Native::SET_ENTITY_AS_MISSION_ENTITY>(handle, 1, 1);
        if (ped) {
            CallNative<Native::DELETE_PED>(&entity);
        } else {
            CallNative<Native::DELETE_ENTITY>(&entity);
        }
    }
    v.createdModels.erase(handle);
    entity = 0;
}

void ForgetLostEntities() {
    ActiveVehicleRecord& v = ActiveVehicle;
    WalkRecordedEntities(v, [&v](Entity& entity, RecordedRole role) {
        if (ForgetIfGone(v, entity)) {
            return true;
        }
        // A lost driver figure is made again by the seat; a lost part is driven without; what
        // is left without its base or body is no vehicle, and the menu routine removes it.
        if (v.lost == nullptr && role == RecordedRole::Base) {
            v.lost = "base vehicle";
        } else if (v.lost == nullptr && role == RecordedRole::Body) {
            v.lost = "body";
        }
        return false;
    });
}

bool VehicleStillStands(std::uint32_t generation) {
    ForgetLostEntities();
    const ActiveVehicleRecord& v = ActiveVehicle;
    return v.generation == generation && v.lost == nullptr && v.vehicle != 0;
}
