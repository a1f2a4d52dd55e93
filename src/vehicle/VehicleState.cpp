#include "vehicle/VehicleState.h"

#include <cstddef>

#include "runtime/Wrappers.h"

namespace {

// Drops what the visitor does not keep from a list, with the elements of the paired lists
// (offsets, rotations) at the same index.
void WalkList(ActiveVehicleRecord& v, const RecordedEntityMember& row, const RecordVisitor& keep) {
    std::vector<Entity>& entities = v.*row.list;
    for (std::size_t i = 0; i < entities.size();) {
        if (keep(entities[i], RecordedRole::Part)) {
            ++i;
            continue;
        }
        const auto at = static_cast<std::ptrdiff_t>(i);
        entities.erase(entities.begin() + at);
        for (const auto member : row.paired) {
            if (member != nullptr && i < (v.*member).size()) {
                (v.*member).erase((v.*member).begin() + at);
            }
        }
    }
}

void WalkSingle(Entity& entity, RecordedRole role, const RecordVisitor& keep) {
    if (entity != 0 && !keep(entity, role)) {
        entity = 0;
    }
}

}  // namespace

void WalkRecordedEntities(ActiveVehicleRecord& v, const RecordVisitor& keep) {
    for (const RecordedEntityMember& row : record_table::kEntities) {
        if (row.single != nullptr) {
            WalkSingle(v.*row.single, row.role, keep);
        } else {
            WalkList(v, row, keep);
        }
    }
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

Vector3 BodyPosition() {
    return GetEntityPosition(ActiveVehicle.bodyObject, 0);
}

void ForgetLostEntities() {
    ActiveVehicleRecord& v = ActiveVehicle;
    WalkRecordedEntities(v, [&v](Entity& entity, RecordedRole role) {
        if (ForgetIfGone(v, entity)) {
            return true;
        }
        // A lost driver figure is made again by the seat; a lost part is driven without; what
        // is left without its base or body is no vehicle, and the menu routine removes it.
        if (v.lost == LostPart::None && role == RecordedRole::Base) {
            v.lost = LostPart::Base;
        } else if (v.lost == LostPart::None && role == RecordedRole::Body) {
            v.lost = LostPart::Body;
        }
        return false;
    });
}

bool VehicleStillStands(std::uint32_t generation) {
    ForgetLostEntities();
    const ActiveVehicleRecord& v = ActiveVehicle;
    return v.generation == generation && v.lost == LostPart::None && v.vehicle != 0;
}
