#include "vehicle/VehicleState.h"

#include <cstddef>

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
