// The kinds the entry's "type" names. The nine types the authors' key table lists each name a
// kind of their own, and each is spawned as its kind's row says: on which base, with its parts,
// the player seated before or after them or not at all, a boat only in water; any other text, a
// wrongly cased name included, names none, and a vehicle of such a type is spawned as its body
// alone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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
    for (const TypeKeys& keys : VehicleKeyTable()) {
        const char* type = keys.type;
        const VehicleKind kind = KindOfType(type);
        EXPECT_NE(kind, VehicleKind::Unknown) << type;
        EXPECT_STREQ(KindRow(kind).type, type);
        kinds.insert(kind);
    }
    EXPECT_EQ(kinds.size(), VehicleKeyTable().size());
    EXPECT_EQ(kinds.size(), 9u) << "the nine types authors are told of";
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
std::string spawnName = "Odd";

void MenuSide() {
    RunRoutineStep("Spawn", [] { SpawnVehicle(vehicleManager, spawnName); });
    spawned = true;
    for (;;) {
        host::scriptWait(0);
    }
}

class SpawnOf : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPluginState();
        spawned = false;
        spawnName = "Odd";
    }
    void TearDown() override { ResetPluginState(); }
};

class UnknownType : public SpawnOf, public ::testing::WithParamInterface<const char*> {};

// No base vehicle, no parts, no seat; the vehicle routine has nothing to do for it.
TEST_P(UnknownType, SpawnsTheBodyAloneAndNothingRuns) {
    standin::Session session;
    VehicleConfig = nlohmann::json::parse(std::string(R"({"Config": {"AltHandling": false,
        "Vehicles": {"Odd": {"type": ")") +
                                          GetParam() + R"(", "objectModel": "p_cart01x",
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

struct SpawnCase {
    const char* name;
    const char* vehicle;  // of the example file
    bool altHandling;
    bool inWater;
    // What the spawn made and did, in order: "props" for one or more props in a row, "base"
    // and its model, "seat" for the warp into the seat, "refused" for the help text.
    std::vector<std::string> steps;
    float bodyLift = 0.0f;  // above the entry's attachOffsets z
};

void PrintTo(const SpawnCase& c, std::ostream* out) {
    *out << c.name;
}

class SpawnOrder : public SpawnOf, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnOrder, FollowsTheKindsRow) {
    const SpawnCase& c = GetParam();
    standin::Session session;
    session.world().water.present = c.inWater;
    session.world().water.height = 1.0f;
    VehicleConfig = LoadVehicleConfig(ADDON_EXAMPLE_CONFIG);
    VehicleConfig["Config"]["AltHandling"] = c.altHandling;
    spawnName = c.vehicle;
    host::scriptRegister(&fakeModule, MenuSide);
    ASSERT_TRUE(session.RunUntil([] { return spawned; }, 400));

    std::vector<std::string> steps;
    for (const standin::NativeCallRecord& call : session.Calls()) {
        std::string step;
        if (call.name == "CREATE_OBJECT") {
            step = "props";
        } else if (call.name == "CREATE_VEHICLE") {
            const auto model = call.Arguments()[0].get<std::uint32_t>();
            step = "base ?";
            for (const char* name : {"coach4", "buggy01", "boatsteam02x"}) {
                if (model == standin::HashOfName(name)) {
                    step = std::string("base ") + name;
                }
            }
        } else if (call.name == "TASK_WARP_PED_INTO_VEHICLE") {
            step = "seat";
        } else if (call.name == "UILOG_SET_CACHED_OBJECTIVE") {
            step = "refused";
        }
        if (!step.empty() && (steps.empty() || steps.back() != step || step != "props")) {
            steps.push_back(step);
        }
    }
    EXPECT_EQ(steps, c.steps);

    // The body rides on the base at the entry's height, a car's or bike's a little higher on
    // the alternative base; a refused boat's body is gone.
    const nlohmann::json& entry = VehicleConfig["Config"]["Vehicles"][c.vehicle];
    const standin::GameEntity* body = session.world().entities.Find(ActiveVehicle.bodyObject);
    if (ActiveVehicle.vehicle == 0) {
        EXPECT_EQ(body, nullptr);
    } else {
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->attachedTo, ActiveVehicle.vehicle);
        EXPECT_FLOAT_EQ(body->offset.z, entry["attachOffsets"][2].get<float>() + c.bodyLift);
    }
    host::scriptUnregister(&fakeModule);
    EXPECT_TRUE(session.Failures().empty()) << session.Failures().front();
}

const std::string kCoach = "base coach4";
const std::string kBuggy = "base buggy01";
const std::string kBoat = "base boatsteam02x";

INSTANTIATE_TEST_SUITE_P(
    Examples, SpawnOrder,
    ::testing::Values(
        SpawnCase{"Car", "Steam Roadster", false, false, {"props", kCoach, "props", "seat"}},
        SpawnCase{"CarOnTheAlternativeBase",
                  "Steam Roadster",
                  true,
                  false,
                  {"props", kBuggy, "props", "seat"},
                  0.2f},
        SpawnCase{"Bike", "Chopper Velocipede", false, false, {"props", kCoach, "props", "seat"}},
        SpawnCase{"Plane", "Dawn Biplane", false, false, {"props", kBoat, "seat", "props"}},
        SpawnCase{"Jet", "Thunderhawk Jet", false, false, {"props", kBoat, "seat"}},
        SpawnCase{"Helicopter", "Skyhopper", false, false, {"props", kBoat, "seat", "props"}},
        SpawnCase{"CargobobNeverSeats", "Twin Lifter", false, false, {"props", kBoat, "props"}},
        SpawnCase{"Osprey", "Kestrel Tiltrotor", false, false, {"props", kBoat, "seat", "props"}},
        SpawnCase{"BoatInWater", "Harbour Launch", false, true, {"props", kBoat, "seat"}},
        SpawnCase{"BoatOnLand", "Harbour Launch", false, false, {"props", "refused"}},
        SpawnCase{"Tank", "Iron Bastion", false, false, {"props", kCoach, "props", "seat"}},
        SpawnCase{"TankOnTheAlternativeBase",
                  "Iron Bastion",
                  true,
                  false,
                  {"props", kBuggy, "props", "seat"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace unit_vehicle_kinds
}  // namespace test
