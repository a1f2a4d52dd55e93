// The kinds the entry's "type" names. The nine types the authors' key table lists each name a
// kind of their own; any other text, a wrongly cased name included, names none, and a vehicle
// of such a type is spawned as its body alone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/KeyTable.h"
#include "config/VehicleConfig.h"
#include "host/Session.h"
#include "runtime/PluginState.h"
#include "runtime/Routines.h"
#include "vehicle/VehicleKinds.h"
#include "vehicle/VehicleState.h"

namespace test {
namespace unit_vehicle_kinds {

TEST(VehicleKinds, EachTypeOfTheKeyTableNamesAKindOfItsOwn) {
    std::set<VehicleKind> kinds;
    for (const char* type : kVehicleTypes) {
        const VehicleKind kind = KindOfType(type);
        EXPECT_NE(kind, VehicleKind::Unknown) << type;
        EXPECT_STREQ(KindRow(kind).type, type);
        kinds.insert(kind);
    }
    EXPECT_EQ(kinds.size(), std::size(kVehicleTypes));
}

TEST(VehicleKinds, OnlyTheExactNameNamesAKind) {
    for (const std::string& type :
         {std::string("Car"), std::string("TANK"), std::string("heli "), std::string(" jet"),
          std::string("helicopter"), std::string(), std::string("car\0", 4)}) {
        EXPECT_EQ(KindOfType(type), VehicleKind::Unknown) << '"' << type << '"';
    }
}

int fakeModule;
bool spawned = false;

void MenuSide() {
    RunRoutineStep("Spawn", [] { SpawnVehicle(vehicleManager, "Odd"); });
    spawned = true;
    for (;;) {
        host::scriptWait(0);
    }
}

class UnknownType : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ResetPluginState();
        spawned = false;
    }
    void TearDown() override { ResetPluginState(); }
};

// No base vehicle, no parts, no seat; the vehicle routine has nothing to do for it.
TEST_P(UnknownType, SpawnsTheBodyAloneAndNothingRuns) {
    standin::Session session;
    VehicleConfig = nlohmann::json::parse(std::string(R"({"Config": {"AltHandling": false,
        "Vehicles": {"Odd": {"type": ")") +
                                          GetParam() + R"(", "objectModel": "buggy01",
        "attachOffsets": [0, 0, 0.25, 0, 0, 0],
        "cloneOffsets": {"x": 0, "y": 0, "z": 1, "rx": 0, "ry": 0, "rz": 0},
        "soundType": "vintage", "frontWheelModel": "p_wheelbarrow01x",
        "frontWheelOffsets": [{"x": 1, "y": 1, "z": 0}]}}}})");
    host::scriptRegister(&fakeModule, MenuSide);
    host::scriptRegisterAdditionalThread(&fakeModule, VehicleRoutine);
    ASSERT_TRUE(session.RunUntil([] { return spawned; }, 200));
    session.SetControl(standin::HashOfName("INPUT_SPRINT"), true);
    ASSERT_TRUE(session.RunFrames(30));

    EXPECT_EQ(ActiveVehicle.kind, VehicleKind::Unknown);
    EXPECT_EQ(ActiveVehicle.vehicle, 0);
    const standin::GameEntity* body = session.world().entities.Find(ActiveVehicle.bodyObject);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->visible);
    EXPECT_EQ(body->attachedTo, 0);
    const standin::GameEntity& player =
        session.world().entities.all.at(session.world().entities.playerPed);
    EXPECT_TRUE(player.visible);
    EXPECT_EQ(player.inVehicle, 0);
    EXPECT_FALSE(ActiveVehicle.engineRunning);
    for (const char* native :
         {"CREATE_VEHICLE", "TASK_WARP_PED_INTO_VEHICLE", "CLONE_PED", "ATTACH_ENTITY_TO_ENTITY"}) {
        EXPECT_EQ(session.CallCount(native), 0u) << native;
    }
    EXPECT_EQ(session.CallCount("CREATE_OBJECT"), 1u) << "the body, and no wheel";
    host::scriptUnregister(&fakeModule);
    EXPECT_TRUE(session.Failures().empty()) << session.Failures().front();
}

INSTANTIATE_TEST_SUITE_P(Types, UnknownType,
                         ::testing::Values("Car", "TANK", "boat ", "hovercraft", ""));

}  // namespace unit_vehicle_kinds
}  // namespace test
