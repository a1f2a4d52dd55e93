// Spawning and removal as the player does them, from the menu, checked in the stand-in's
// world: which entities exist, what each rides on and where, and that removal leaves none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "TextFiles.h"
#include "plugin/SpawnCases.h"
#include "world/Draft.h"

namespace test {
namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class EveryType : public Spawning, public ::testing::WithParamInterface<TypeCase> {
protected:
    // Matches the world's entities to the rows in order; every row must find its own
    // entity and no entity may be left over.
    void ExpectExactly(const std::vector<Part>& parts) {
        auto pool = PluginEntities();
        const std::string world = Describe(pool);
        std::vector<std::int32_t> matched;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Part& part = parts[i];
            const std::int32_t parent = part.parent < 0 ? 0 : matched[part.parent];
            const auto found = std::find_if(pool.begin(), pool.end(), [&](const GameEntity* e) {
                return e->model == standin::HashOfName(part.model) && e->kind == part.kind &&
                       e->attachedTo == parent && e->visible == part.visible &&
                       (part.parent < 0 ||
                        (Near(e->offset, part.offset) &&
                         (part.spins || Near(e->attachRotation, part.rotation))));
            });
            if (found == pool.end()) {
                ADD_FAILURE() << "row " << i << ": no " << part.model << " on "
                              << (part.parent < 0 ? "nothing" : std::to_string(parent)) << " at "
                              << Show(part.offset) << " turned " << Show(part.rotation)
                              << (part.visible ? "" : " hidden") << "; the world:" << world;
                matched.push_back(-1);
                continue;
            }
            matched.push_back((*found)->handle);
            pool.erase(found);
        }
        EXPECT_TRUE(pool.empty()) << "entities nobody expected:" << Describe(pool);
    }
};

TEST_P(EveryType, SpawnBuildsItsPartsAndRemovalLeavesNothing) {
    const TypeCase& c = GetParam();
    PutThePlayerInWater();
    std::set<std::int32_t> before;
    for (const auto& [handle, entity] : session->world().entities.all) {
        before.insert(handle);
    }
    SpawnFromMenu(c.typeRow, c.name);
    EXPECT_EQ(Title(), "ADDON VEHICLES") << "a finished spawn goes back to the root page";
    // The driver seat and the engine switch each wait a few frames for an asset of the game
    // before the figure is on the body and the headlights are on.
    Frames(10);
    ExpectExactly(c.parts);

    const GameEntity* vehicle = BaseVehicle();
    ASSERT_NE(vehicle, nullptr);
    // A horse-drawn base comes with the team the game harnesses to it, hidden with it.
    int team = 0;
    for (const auto& [handle, entity] : session->world().entities.all) {
        if (entity.harnessedTo == vehicle->handle) {
            ++team;
            EXPECT_FALSE(entity.visible) << "a horse of the team in view";
        }
    }
    const bool horseDrawn =
        std::any_of(std::begin(standin::kDraftModels), std::end(standin::kDraftModels),
                    [&](const standin::DraftModel& draft) {
                        return vehicle->model == standin::HashOfName(draft.model);
                    });
    EXPECT_EQ(team > 0, horseDrawn);
    if (c.seated) {
        EXPECT_EQ(Player().inVehicle, vehicle->handle);
        EXPECT_EQ(Player().vehicleSeat, -1) << "the driver's seat";
    } else {
        EXPECT_EQ(Player().inVehicle, 0) << "never seated, whatever Spawn In Vehicle says";
    }

    DeleteFromMenu();
    EXPECT_EQ(PluginEntities().size(), 0u) << Describe(PluginEntities());
    // Nothing the spawn caused stands: no part, no figure, no horse of the team.
    for (const auto& [handle, entity] : session->world().entities.all) {
        EXPECT_NE(before.count(handle), 0u)
            << "entity " << handle << " (model " << entity.model << ") left after Delete Vehicle";
    }
    EXPECT_TRUE(session->world().entities.refusedDeletes.empty())
        << session->world().entities.refusedDeletes.size() << " deletes refused by the game";
    EXPECT_EQ(Player().inVehicle, 0);
    EXPECT_EQ(Title(), "ADDON VEHICLES");
}

INSTANTIATE_TEST_SUITE_P(Example, EveryType, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return kTypeNames[info.param.typeRow]; });

TEST_F(Spawning, ASecondSpawnReplacesTheFirst) {
    // Counted once the driver figure is on the body: after the engine's start clip, whose
    // pause (600 ms) holds the vehicle routine and with it the driver seat.
    constexpr int kSettle = 60;
    SpawnFromMenu(kCar, "Steam Roadster");
    Frames(kSettle);
    const std::size_t car = PluginEntities().size();
    SpawnFromMenu(kHeli, "Skyhopper");
    Frames(kSettle);
    EXPECT_EQ(PluginEntities().size(), 5u)
        << "the heli's and its driver's only:" << Describe(PluginEntities());
    SpawnFromMenu(kCar, "Steam Roadster");
    SpawnFromMenu(kCar, "Steam Roadster");
    Frames(kSettle);
    EXPECT_EQ(PluginEntities().size(), car) << Describe(PluginEntities());
    EXPECT_NE(BaseVehicle(), nullptr);
}

// The game refuses the base: the spawn stops with no vehicle, and takes away the body it had
// made before the base, though there is no base to take apart; or the body stands for good,
// beyond Delete Vehicle. The next spawn is whole.
TEST_F(Spawning, ASpawnAbandonedBeforeItsBaseIsClearedByTheNext) {
    auto& failing = session->world().events.failingCreates;
    failing.insert(standin::HashOfName("coach4"));
    ::testing::internal::CaptureStderr();
    SpawnFromMenu(kCar, "Steam Roadster");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("the game made nothing of model"),
              std::string::npos);
    ASSERT_EQ(BaseVehicle(), nullptr);
    EXPECT_TRUE(PluginEntities().empty())
        << "the body made before the base still stands:" << Describe(PluginEntities());
    EXPECT_EQ(Title(), "CAR");

    failing.clear();
    SelectAndFinish();  // the same row again
    Frames(60);
    ASSERT_NE(BaseVehicle(), nullptr);
    for (const GameEntity* e : PluginEntities()) {
        EXPECT_TRUE(e->handle == BaseVehicle()->handle || e->attachedTo != 0)
            << "entity " << e->handle
            << " stands alone beside the new vehicle:" << Describe(PluginEntities());
    }
    DeleteFromMenu();
    EXPECT_TRUE(PluginEntities().empty()) << Describe(PluginEntities());
}

TEST_F(Spawning, BoatOnLandShowsTheHelpTextOnceLogsOneLineAndLeavesNothing) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    SpawnFromMenu(kBoat, "Harbour Launch");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a refusal, not a mistake";
    EXPECT_NE(out.find("\"Harbour Launch\": a boat is built only with the player in water\n"),
              std::string::npos)
        << out;
    EXPECT_NE(ReadFile(session->GameFolder() + "/AddonVehicles.log")
                  .find("a boat is built only with the player in water"),
              std::string::npos)
        << "the player's log file keeps it";
    EXPECT_EQ(session->world().hud.objectivesShown,
              std::vector<std::string>{"You must be in ~COLOR_BLUE~water~s~ to spawn this"});
    EXPECT_TRUE(PluginEntities().empty()) << Describe(PluginEntities());
    EXPECT_EQ(Player().inVehicle, 0);
    EXPECT_EQ(Title(), "ADDON VEHICLES");
    DeleteFromMenu();
    EXPECT_EQ(session->world().hud.objectivesShown.size(), 1u);
    EXPECT_TRUE(PluginEntities().empty());
}

TEST_F(Spawning, TheBaseVehicleStandsBesideThePlayerFacingHisWay) {
    GameEntity& player = session->world().entities.all.at(PlayerHandle());
    player.position = Vec3{10.0f, 20.0f, 0.0f};
    player.rotation.z = 90.0f;
    SpawnFromMenu(kJet, "Thunderhawk Jet");
    const GameEntity* vehicle = BaseVehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_TRUE(Near(vehicle->position, Vec3{12.0f, 20.0f, 0.0f})) << Show(vehicle->position);
    EXPECT_NEAR(vehicle->rotation.z, 90.0f, 1e-3f);
}

TEST_F(Spawning, DeleteWithNoVehicleIsHarmless) {
    DeleteFromMenu();
    DeleteFromMenu();
    EXPECT_TRUE(PluginEntities().empty());
    EXPECT_EQ(Title(), "ADDON VEHICLES");
}

TEST_F(Spawning, SpawnInVehicleOffLeavesThePlayerOut) {
    PressF7();
    MoveTo("Vehicle Options");
    Select();
    MoveTo("Spawn In Vehicle");
    Select();
    Back();
    SpawnFromMenu(kCar, "Steam Roadster");
    ASSERT_NE(BaseVehicle(), nullptr);
    EXPECT_EQ(Player().inVehicle, 0);
}

// "AltHandling" puts cars, bikes and tanks on the other base vehicle; only a car's or a
// bike's body is raised on it.
struct AltCase {
    int typeRow;
    const char* name;
    const char* body;
    float bodyZ;
};

void PrintTo(const AltCase& c, std::ostream* out) {
    *out << c.name;
}

class AltHandling : public Spawning, public ::testing::WithParamInterface<AltCase> {
protected:
    void SetUp() override {
        const std::string config = Replace(ReadFile(ADDON_EXAMPLE_CONFIG), "\"AltHandling\": false",
                                           "\"AltHandling\": true");
        Start({}, &config);
    }
};

TEST_P(AltHandling, ChoosesTheBaseAndTheBodyHeight) {
    const AltCase& c = GetParam();
    SpawnFromMenu(c.typeRow, c.name);
    const GameEntity* vehicle = BaseVehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->model, standin::HashOfName("buggy01"));
    int bodies = 0;
    for (const GameEntity* e : PluginEntities()) {
        if (e->model == standin::HashOfName(c.body) && e->attachedTo == vehicle->handle) {
            ++bodies;
            EXPECT_NEAR(e->offset.z, c.bodyZ, 1e-4f);
        }
    }
    EXPECT_EQ(bodies, 1);
}

INSTANTIATE_TEST_SUITE_P(Types, AltHandling,
                         ::testing::Values(AltCase{kCar, "Steam Roadster", "p_cart01x", 0.35f},
                                           AltCase{kBike, "Chopper Velocipede", "p_cartmine01x",
                                                   0.3f},
                                           AltCase{kTank, "Iron Bastion", "p_cart04x", 0.1f}));

// A car entry with one mistake: the spawn stops at the read that meets it, says so at once on
// one line (a model the game lacks on a second when the wait for it ends), and takes away
// what it made before.
struct BrokenCase {
    const char* name;
    const char* from;  // replaced in the good entry
    const char* to;
    const char* line;  // the lines on standard error
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr char kGoodCar[] = R"({"Config": {"AltHandling": false, "Vehicles": {"Rig": {
  "type": "car", "objectModel": "p_cart01x", "attachOffsets": [0, 0, 0.15, 0, 0, 0],
  "cloneOffsets": {"x": 0, "y": 0, "z": 0.5, "rx": 0, "ry": 0, "rz": 0},
  "soundType": "vintage", "frontWheelModel": "buggy02_wheel_lf",
  "rearWheelModel": "buggy02_wheel_lf",
  "frontWheelOffsets": [{"x": -0.8, "y": 1, "z": 0}, {"x": 0.8, "y": 1, "z": 0}],
  "exhaustOffsets": [{"x": 0, "y": -2, "z": 0}],
  "headlightOffsets": [{"x": 0, "y": 2, "z": 0, "rx": 0, "ry": 0, "rz": 0}],
  "topSpeed": 60, "accelMultiplier": 0.3,
  "frontDistanceToGrnd": 0.4, "frontSuspensionLowerLimit": -0.5, "frontSuspensionUpperLimit": 0,
  "rearDistanceToGrnd": 0.4, "rearSuspensionLowerLimit": -0.5, "rearSuspensionUpperLimit": 0}}}})";

const BrokenCase kBrokenCases[] = {
    {"NoRearWheelModel", "\"rearWheelModel\": \"buggy02_wheel_lf\",", "",
     "vehicleconfig.json: vehicle \"Rig\": key \"rearWheelModel\": expected a string, found "
     "null\n"},
    {"WheelWithoutX", "{\"x\": 0.8, \"y\": 1, \"z\": 0}", "{\"y\": 1, \"z\": 0}",
     "vehicleconfig.json: vehicle \"Rig\": key \"frontWheelOffsets\"[1].x: expected a number, "
     "found null\n"},
    {"HeadlightsNotAnArray",
     "\"headlightOffsets\": [{\"x\": 0, \"y\": 2, \"z\": 0, \"rx\": 0, "
     "\"ry\": 0, \"rz\": 0}]",
     "\"headlightOffsets\": 5",
     "vehicleconfig.json: vehicle \"Rig\": key \"headlightOffsets\": expected an array, found "
     "number\n"},
    {"FiveAttachNumbers", "[0, 0, 0.15, 0, 0, 0]", "[0, 0, 0.15, 0, 0]",
     "vehicleconfig.json: vehicle \"Rig\": key \"attachOffsets\": expected at least 6 elements, "
     "found 5\n"},
    {"UnknownWheelModel", "\"frontWheelModel\": \"buggy02_wheel_lf\"",
     "\"frontWheelModel\": \"p_no_such_wheel\"",
     "vehicleconfig.json: vehicle \"Rig\": key \"frontWheelModel\": the game has no model "
     "\"p_no_such_wheel\": if it is one of your own, are its files installed?\n"
     "vehicleconfig.json: vehicle \"Rig\": key \"frontWheelModel\": model \"p_no_such_wheel\" "
     "did not load within 5000 ms of game time; the spawn is abandoned\n"},
    {"UnknownBodyModel", "\"objectModel\": \"p_cart01x\"", "\"objectModel\": \"no_such_body\"",
     "vehicleconfig.json: vehicle \"Rig\": key \"objectModel\": the game has no model "
     "\"no_such_body\": if it is one of your own, are its files installed?\n"
     "vehicleconfig.json: vehicle \"Rig\": key \"objectModel\": model \"no_such_body\" did "
     "not load within 5000 ms of game time; the spawn is abandoned\n"},
};

class BrokenEntry : public Spawning, public ::testing::WithParamInterface<BrokenCase> {
protected:
    void SetUp() override {
        const BrokenCase& c = GetParam();
        const std::string config = Replace(kGoodCar, c.from, c.to);
        Start({}, &config);
    }
};

TEST_P(BrokenEntry, StopsWithItsLineAndLeavesNothing) {
    const BrokenCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    // A model that never loads gives the menu back after 5 s of game time, 313 frames.
    SpawnFromMenu(kCar, "Rig", 400);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, c.line);
    EXPECT_TRUE(PluginEntities().empty()) << Describe(PluginEntities());
    EXPECT_TRUE(Player().visible);
    EXPECT_EQ(Player().inVehicle, 0);
    EXPECT_EQ(Title(), "CAR") << "an abandoned spawn leaves the menu where it was";

    Back();
    Back();
    DeleteFromMenu();
    EXPECT_TRUE(PluginEntities().empty()) << Describe(PluginEntities());
}

INSTANTIATE_TEST_SUITE_P(Car, BrokenEntry, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

class GoodCar : public Spawning {
protected:
    void SetUp() override {
        const std::string config = kGoodCar;
        Start({}, &config);
    }
};

TEST_F(GoodCar, SpawnsWholeWithNoLine) {
    // Guards the table above: its mistakes, not the entry, stop those spawns.
    ::testing::internal::CaptureStderr();
    SpawnFromMenu(kCar, "Rig");
    // The game seats the player at its next update, and the driver figure follows.
    FramesUntil([&] { return PluginEntities().size() >= 7u; }, 10, "the driver figure");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(PluginEntities().size(), 7u) << "with the driver" << Describe(PluginEntities());
}

TEST_F(Cycles, HundredOverEveryTypeLeaveNothing) {
    Run(100);
}

}  // namespace
}  // namespace test
