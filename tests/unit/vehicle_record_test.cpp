// The ownership of what a vehicle's record holds: the walk over its entities, whether a handle
// still names what the plug-in made, and the removal that takes over and deletes it all. The
// record is filled from its own table of entity members, so a member listed there is filled,
// walked and removed here without this file changing.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "VehicleStepSession.h"
#include "host/Session.h"
#include "platform/Host.h"
#include "vehicle/VehicleState.h"

namespace test {
namespace unit_vehicle_record {

constexpr char kPropModel[] = "p_pebble04x";
constexpr char kBaseModel[] = "cart01";
constexpr char kFigureModel[] = "mp_male";

// Where each filled handle sits: the member row it came from and its role.
struct Filled {
    std::size_t row;
    RecordedRole role;
};

class VehicleRecord : public VehicleStepSession {
protected:
    // Gives every entity member of `v` something of the world: a single its entity, a list two
    // (with two offsets and rotations in each list paired with it, told apart by x). Each one
    // is a mission entity of another script thread, as what the vehicle routine made is.
    std::map<Entity, Filled> Fill(ActiveVehicleRecord& v) {
        std::map<Entity, Filled> filled;
        const auto& rows = record_table::kEntities;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const RecordedEntityMember& row = rows[r];
            if (row.single != nullptr) {
                v.*row.single = MakeRecorded(v, row.role);
                filled[v.*row.single] = {r, row.role};
                continue;
            }
            for (int i = 0; i < 2; ++i) {
                (v.*row.list).push_back(MakeRecorded(v, RecordedRole::Part));
                filled[(v.*row.list).back()] = {r, RecordedRole::Part};
                for (const auto paired : row.paired) {
                    if (paired != nullptr) {
                        (v.*paired).push_back(MakeVector(static_cast<float>(i), 0.0f, 0.0f));
                    }
                }
            }
        }
        return filled;
    }
    Entity MakeRecorded(ActiveVehicleRecord& v, RecordedRole role) {
        const char* model = role == RecordedRole::DriverFigure ? kFigureModel
                            : role == RecordedRole::Base       ? kBaseModel
                                                               : kPropModel;
        const standin::EntityKind kind = role == RecordedRole::DriverFigure
                                             ? standin::EntityKind::Ped
                                         : role == RecordedRole::Base ? standin::EntityKind::Vehicle
                                                                      : standin::EntityKind::Object;
        standin::GameEntity& made = World().entities.Create(kind, standin::HashOfName(model), {});
        made.scriptMade = true;
        made.missionEntity = true;
        made.ownerScript = "the other routine";
        RecordCreated(v, made.handle, standin::HashOfName(model));
        return made.handle;
    }
    std::size_t Calls(Native native) {
        return session->CallsTo(static_cast<std::uint64_t>(native)).size();
    }
};

TEST_F(VehicleRecord, TheWalkVisitsEveryRecordedEntityOnceWithItsRole) {
    ActiveVehicleRecord v;
    const std::map<Entity, Filled> filled = Fill(v);
    std::map<Entity, int> visits;
    WalkRecordedEntities(v, [&](Entity& entity, RecordedRole role) {
        ++visits[entity];
        EXPECT_EQ(role, filled.at(entity).role) << "handle " << entity;
        return true;
    });
    ASSERT_EQ(visits.size(), filled.size()) << "every recorded entity, none other";
    for (const auto& [entity, count] : visits) {
        EXPECT_EQ(count, 1) << "handle " << entity << " of row " << filled.at(entity).row;
    }
    // What the visitor keeps stays as it was.
    std::size_t listed = 0;
    for (const RecordedEntityMember& row : record_table::kEntities) {
        listed += row.single != nullptr ? (v.*row.single != 0 ? 1 : 0) : (v.*row.list).size();
    }
    EXPECT_EQ(listed, filled.size());
}

TEST_F(VehicleRecord, WhatTheWalkDropsGoesWithWhatIsPairedWithIt) {
    ActiveVehicleRecord v;
    Fill(v);
    // The first of every list and every single is dropped; the second of a list stays, with the
    // offsets and rotations of the second.
    std::set<std::vector<Entity>*> seen;
    WalkRecordedEntities(v, [&](Entity& entity, RecordedRole) {
        for (const RecordedEntityMember& row : record_table::kEntities) {
            if (row.list != nullptr && !(v.*row.list).empty() &&
                &(v.*row.list).front() == &entity) {
                return !seen.insert(&(v.*row.list)).second;
            }
        }
        return false;
    });
    for (const RecordedEntityMember& row : record_table::kEntities) {
        if (row.single != nullptr) {
            EXPECT_EQ(v.*row.single, 0);
            continue;
        }
        EXPECT_EQ((v.*row.list).size(), 1u);
        for (const auto paired : row.paired) {
            if (paired != nullptr) {
                ASSERT_EQ((v.*paired).size(), 1u);
                EXPECT_EQ((v.*paired)[0].x, 1.0f) << "the second's offsets stay with it";
            }
        }
    }
}

// Whether a handle still names what the plug-in made, and what deleting it does: only what is
// ours goes, and the handle and its model are forgotten either way.
struct OwnershipCase {
    const char* name;
    bool recorded;       // the plug-in noted the model it made
    bool gameDeletedIt;  // the game deleted it by itself
    bool gameReusedIt;   // ... and handed the handle to one of its own, of another model
    bool ours;
};

class Ownership : public VehicleRecord, public ::testing::WithParamInterface<OwnershipCase> {};

TEST_P(Ownership, OnlyWhatThePluginMadeAndStillStandsIsOursToDelete) {
    const OwnershipCase& c = GetParam();
    ActiveVehicleRecord v;
    standin::GameEntity& made =
        World().entities.Create(standin::EntityKind::Object, standin::HashOfName(kPropModel), {});
    made.scriptMade = true;
    made.missionEntity = true;
    const Entity madeHandle = made.handle;
    Entity handle = madeHandle;
    if (c.recorded) {
        RecordCreated(v, handle, standin::HashOfName(kPropModel));
    }
    if (c.gameDeletedIt) {
        made.exists = false;
        if (c.gameReusedIt) {
            made.exists = true;
            made.model = standin::HashOfName("a_c_horse_morgan_bay");
            made.scriptMade = false;
            made.missionEntity = false;
        }
    }
    EXPECT_EQ(StillOurs(v, handle), c.ours);
    EXPECT_FALSE(StillOurs(v, 0));

    const bool standsBefore = made.exists;
    DeleteIfOurs(v, handle);
    EXPECT_EQ(handle, 0) << "forgotten either way";
    EXPECT_TRUE(v.createdModels.empty());
    EXPECT_EQ(Calls(Native::DELETE_ENTITY), c.ours ? 1u : 0u);
    EXPECT_EQ(World().entities.Find(madeHandle) != nullptr, standsBefore && !c.ours)
        << "the game's own entity stays";
}

INSTANTIATE_TEST_SUITE_P(
    Handles, Ownership,
    ::testing::Values(OwnershipCase{"MadeAndStanding", true, false, false, true},
                      OwnershipCase{"NeverRecorded", false, false, false, false},
                      OwnershipCase{"DeletedByTheGame", true, true, false, false},
                      OwnershipCase{"ReusedByTheGame", true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

template <class T>
bool Same(const T& a, const T& b) {
    return a == b;
}
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST_F(VehicleRecord, RemovalTakesOverAndDeletesEveryRecordedEntityAndNothingElse) {
    ActiveVehicleRecord& v = ActiveVehicle;
    const std::map<Entity, Filled> filled = Fill(v);
    v.name = "Wagon";
    v.soundType = "engine";
    v.attachedHorse = Make(standin::EntityKind::Ped, "a_c_horse_morgan_bay");
    v.horseAttached = true;
    v.engineRunning = true;
    v.warpPending = true;
    v.lost = LostPart::Body;
    v.kindWarnings[standin::HashOfName("canoe")] = "said of the last spawn's model";
    v.generation = 4;
    // The game's own, near the vehicle: never recorded, or recorded once and the handle reused.
    const Entity bystander = Place({1.0f, 2.0f, 0.0f});
    const Entity reused = Place({2.0f, 2.0f, 0.0f});
    v.headlights.push_back(reused);
    RecordCreated(v, reused, standin::HashOfName("p_lantern05x"));

    ASSERT_TRUE(RemoveOnARoutine());

    for (const auto& [entity, where] : filled) {
        EXPECT_EQ(World().entities.Find(entity), nullptr)
            << "handle " << entity << " of row " << where.row << " still stands";
    }
    EXPECT_TRUE(World().entities.refusedDeletes.empty()) << "each was taken over first";
    EXPECT_EQ(Calls(Native::SET_ENTITY_AS_MISSION_ENTITY), filled.size());
    EXPECT_EQ(Calls(Native::DELETE_PED), 1u) << "the driver figure, as a ped";
    EXPECT_EQ(Calls(Native::DELETE_ENTITY), filled.size() - 1);
    EXPECT_NE(World().entities.Find(bystander), nullptr);
    EXPECT_NE(World().entities.Find(reused), nullptr);
    EXPECT_NE(World().entities.Find(v.attachedHorse), nullptr);

    // The record keeps the names, the horse and the count, and is otherwise a fresh load's.
    const ActiveVehicleRecord fresh;
    EXPECT_EQ(v.name, "Wagon");
    EXPECT_EQ(v.soundType, "engine");
    EXPECT_TRUE(v.horseAttached);
    EXPECT_EQ(v.generation, 5u);
    std::size_t member = 0;
    const auto asFresh = [&](auto field) {
        EXPECT_TRUE(Same(v.*field, fresh.*field))
            << "member " << member << " of kFreshAfterRemoval";
        ++member;
    };
    std::apply([&](auto... field) { (asFresh(field), ...); }, record_table::kFreshAfterRemoval);
    for (const RecordedEntityMember& row : record_table::kEntities) {
        if (row.single != nullptr) {
            EXPECT_EQ(v.*row.single, 0);
        } else {
            EXPECT_TRUE((v.*row.list).empty());
        }
    }
}

}  // namespace unit_vehicle_record
}  // namespace test
