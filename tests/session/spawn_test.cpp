// Spawning and removal as the player does them, from the menu, checked in the stand-in's
// world: which entities exist, what each rides on and where, and that removal leaves none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "PluginSession.h"
#include "TextFiles.h"

namespace test {
namespace {

using standin::EntityKind;
using standin::GameEntity;
using standin::Vec3;

// Rows of the "SPAWN VEHICLE" page, in order.
enum TypeRow { kCar, kBike, kPlane, kJet, kHeli, kOsprey, kCargobob, kBoat, kTank };
const char* const kTypeNames[] = {"car",    "bike",     "plane", "jet", "heli",
                                  "osprey", "cargobob", "boat",  "tank"};

// A frame budget for a spawn whose models all load: a few frames per model wait.

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Show(const Vec3& v) {
    std::ostringstream text;
    text << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return text.str();
}

class Spawning : public PluginSession {
protected:
    void SetUp() override { Start(); }

    // Everything in the world but the player.
    std::vector<const GameEntity*> PluginEntities() {
        std::vector<const GameEntity*> found;
        for (const auto& [handle, entity] : session->world().entities.all) {
            if (entity.exists && handle != session->world().entities.playerPed) {
                found.push_back(&entity);
            }
        }
        return found;
    }
    std::string Describe(const std::vector<const GameEntity*>& entities) {
        std::string text;
        for (const GameEntity* e : entities) {
            const auto model = session->world().streaming.models.find(e->model);
            text += "\n  " + std::to_string(e->handle) + " " +
                    (model != session->world().streaming.models.end() ? model->second.name : "?") +
                    " on " + std::to_string(e->attachedTo) + " at " + Show(e->offset) + " turned " +
                    Show(e->attachRotation) + (e->visible ? "" : " hidden");
        }
        return text;
    }
    const GameEntity* BaseVehicle() {
        const GameEntity* found = nullptr;
        for (const GameEntity* e : PluginEntities()) {
            if (e->kind == EntityKind::Vehicle) {
                EXPECT_EQ(found, nullptr) << "a second base vehicle";
                found = e;
            }
        }
        return found;
    }
    std::int32_t PlayerHandle() { return session->world().entities.playerPed; }

    // Water over the ground, the player standing in it.
    void PutThePlayerInWater() {
        session->world().water.present = true;
        session->world().water.height = 1.0f;
    }
};

// One expected entity: its model, kind, what it rides on (an earlier row; -1: nothing),
// its offset and turn there, and whether it is shown. A propeller or rotor blade is turned
// by its flight step as soon as the engine runs, so its turn is not compared.
struct Part {
    const char* model;
    EntityKind kind;
    int parent;
    Vec3 offset;
    Vec3 rotation;
    bool visible;
    bool spins = false;
};

struct TypeCase {
    const char* name;
    int typeRow;
    bool seated;
    std::vector<Part> parts;  // row 0: the base vehicle; row 1: the body on it
};

void PrintTo(const TypeCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr EntityKind kObject = EntityKind::Object;
constexpr Vec3 kZero{0.0f, 0.0f, 0.0f};
constexpr Vec3 kTurned{0.0f, 0.0f, 180.0f};
constexpr bool kSpins = true;

Part Base(const char* model) {
    return Part{model, EntityKind::Vehicle, -1, kZero, kZero, false};
}
Part Body(const char* model, float z) {
    return Part{model, kObject, 0, Vec3{0.0f, 0.0f, z}, kZero, true};
}
// The copy of the player that drives in view, on the body at the entry's "cloneOffsets".
Part Driver(Vec3 offset, Vec3 rotation = kZero) {
    return Part{"player_zero", EntityKind::Ped, 1, offset, rotation, true};
}

// The example configuration's vehicle of each type, with "AltHandling" off.
const TypeCase kTypeCases[] = {
    {"Steam Roadster",
     kCar,
     true,
     {Base("coach4"),
      Body("buggy02", 0.15f),
      // The water holds the car a metre up, so the wheels hang at their lower limits.
      {"p_wheelbarrow01x", kObject, 1, {-0.82f, 1.35f, -0.55f}, kZero, true},
      {"p_wheelbarrow01x", kObject, 1, {0.82f, 1.35f, -0.55f}, kTurned, true},
      {"p_wheelbarrow01x", kObject, 1, {-0.85f, -1.2f, -0.5f}, kZero, true},
      {"p_wheelbarrow01x", kObject, 1, {0.85f, -1.2f, -0.5f}, kTurned, true},
      {"p_pebble04x", kObject, 1, {-0.45f, -2.05f, -0.25f}, kZero, true},
      {"p_pebble04x", kObject, 1, {0.45f, -2.05f, -0.25f}, kZero, true},
      {"p_steamerlight01x", kObject, 1, {-0.6f, 2.0f, 0.1f}, kZero, true},
      {"p_steamerlight01x", kObject, 1, {0.6f, 2.0f, 0.1f}, kZero, true},
      {"p_stageshelllight_red01x", kObject, 1, {-0.62f, -2.1f, 0.15f}, kTurned, false},
      {"p_stageshelllight_red01x", kObject, 1, {0.62f, -2.1f, 0.15f}, kTurned, false},
      Driver({-0.35f, -0.25f, 0.55f})}},
    {"Chopper Velocipede",
     kBike,
     true,
     {Base("coach4"),
      Body("handcart", 0.1f),
      // x = 0 is not the positive side: not turned.
      {"p_wheelbarrow01x", kObject, 1, {0.0f, 1.1f, -0.45f}, kZero, true},
      {"p_wheelbarrow01x", kObject, 1, {0.0f, -0.95f, -0.45f}, kZero, true},
      {"p_pebble04x", kObject, 1, {0.2f, -1.15f, -0.2f}, kZero, true},
      {"p_steamerlight01x", kObject, 1, {0.0f, 1.25f, 0.35f}, kZero, true},
      {"p_stageshelllight_red01x", kObject, 1, {0.0f, -1.2f, 0.25f}, kTurned, false},
      Driver({0.0f, -0.3f, 0.7f})}},
    {"Dawn Biplane",
     kPlane,
     true,
     {Base("boatsteam02x"),
      Body("canoe", 0.5f),
      {"p_wheelbarrow01x", kObject, 0, {0.0f, 3.2f, 0.6f}, kZero, true, kSpins},
      Driver({0.0f, -0.8f, 0.45f})}},
    {"Thunderhawk Jet",
     kJet,
     true,
     {Base("boatsteam02x"), Body("coach4", 0.4f), Driver({0.0f, 1.1f, 0.9f}, {-5.0f, 0.0f, 0.0f})}},
    // Launched with the player in water; on land see BoatOnLand below.
    {"Harbour Launch",
     kBoat,
     true,
     {Base("boatsteam02x"), Body("rowboat", 0.35f), Driver({0.0f, -1.4f, 0.5f})}},
    {"Skyhopper",
     kHeli,
     true,
     {Base("boatsteam02x"),
      Body("hotairballoon01", 0.3f),
      {"handcart", kObject, 0, {0.0f, 0.2f, 2.4f}, kZero, true, kSpins},
      {"p_wheelbarrow01x", kObject, 0, {0.35f, -4.6f, 1.3f}, {0.0f, 0.0f, 90.0f}, true, kSpins},
      Driver({-0.4f, 0.6f, 0.5f})}},
    {"Kestrel Tiltrotor",
     kOsprey,
     true,
     {Base("boatsteam02x"),
      Body("buggy01", 0.25f),
      {"canoe", kObject, 0, {-3.4f, 0.3f, 1.7f}, kZero, true},
      {"canoe", kObject, 0, {3.4f, 0.3f, 1.7f}, kZero, true},
      {"handcart", kObject, 2, {0.0f, 0.0f, 1.2f}, kZero, true, kSpins},
      {"handcart", kObject, 3, {0.0f, 0.0f, 1.2f}, kZero, true, kSpins},
      {"p_wheelbarrow01x", kObject, 0, {0.0f, -3.8f, 0.3f}, kZero, true},
      Driver({-0.45f, 2.4f, 0.85f})}},
    {"Twin Lifter",
     kCargobob,
     false,
     {Base("boatsteam02x"),
      Body("keelboat", 0.2f),
      {"cart01", kObject, 0, {0.0f, -4.3f, 0.4f}, {-8.0f, 0.0f, 0.0f}, true},
      {"handcart", kObject, 0, {0.0f, 3.6f, 2.9f}, kZero, true},
      {"handcart", kObject, 0, {0.0f, -3.9f, 3.3f}, kZero, true}}},
    {"Iron Bastion",
     kTank,
     true,
     {Base("coach4"),
      Body("wagon02x", 0.1f),
      {"cart01", kObject, 0, {0.0f, -0.3f, 1.5f}, kZero, true},
      Driver({-0.3f, 0.8f, 1.1f})}},
};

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
    SpawnFromMenu(c.typeRow, c.name);
    EXPECT_EQ(Title(), "ADDON VEHICLES") << "a finished spawn goes back to the root page";
    // The driver seat and the engine switch each wait a few frames for an asset of the game
    // before the figure is on the body and the headlights are on.
    Frames(10);
    ExpectExactly(c.parts);

    const GameEntity* vehicle = BaseVehicle();
    ASSERT_NE(vehicle, nullptr);
    if (c.seated) {
        EXPECT_EQ(Player().inVehicle, vehicle->handle);
        EXPECT_EQ(Player().vehicleSeat, -1) << "the driver's seat";
    } else {
        EXPECT_EQ(Player().inVehicle, 0) << "never seated, whatever Spawn In Vehicle says";
    }

    DeleteFromMenu();
    EXPECT_EQ(PluginEntities().size(), 0u) << Describe(PluginEntities());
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

TEST_F(Spawning, BoatOnLandShowsTheHelpTextOnceAndLeavesNothing) {
    ::testing::internal::CaptureStderr();
    SpawnFromMenu(kBoat, "Harbour Launch");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a refusal, not a mistake";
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
                         ::testing::Values(AltCase{kCar, "Steam Roadster", "buggy02", 0.35f},
                                           AltCase{kBike, "Chopper Velocipede", "handcart", 0.3f},
                                           AltCase{kTank, "Iron Bastion", "wagon02x", 0.1f}));

// A car entry with one mistake: the spawn stops at the read that meets it, says so on one
// line, and what it made before stays for removal to delete.
struct BrokenCase {
    const char* name;
    const char* from;  // replaced in the good entry
    const char* to;
    const char* line;   // the one line on standard error
    std::size_t built;  // entities left when the spawn stopped
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr char kGoodCar[] = R"({"Config": {"AltHandling": false, "Vehicles": {"Rig": {
  "type": "car", "objectModel": "buggy02", "attachOffsets": [0, 0, 0.15, 0, 0, 0],
  "cloneOffsets": {"x": 0, "y": 0, "z": 0.5, "rx": 0, "ry": 0, "rz": 0},
  "soundType": "vintage", "frontWheelModel": "p_wheelbarrow01x",
  "rearWheelModel": "p_wheelbarrow01x",
  "frontWheelOffsets": [{"x": -0.8, "y": 1, "z": 0}, {"x": 0.8, "y": 1, "z": 0}],
  "exhaustOffsets": [{"x": 0, "y": -2, "z": 0}],
  "headlightOffsets": [{"x": 0, "y": 2, "z": 0, "rx": 0, "ry": 0, "rz": 0}],
  "topSpeed": 60, "accelMultiplier": 0.3,
  "frontDistanceToGrnd": 0.4, "frontSuspensionLowerLimit": -0.5, "frontSuspensionUpperLimit": 0,
  "rearDistanceToGrnd": 0.4, "rearSuspensionLowerLimit": -0.5, "rearSuspensionUpperLimit": 0}}}})";

const BrokenCase kBrokenCases[] = {
    {"NoRearWheelModel", "\"rearWheelModel\": \"p_wheelbarrow01x\",", "",
     "vehicleconfig.json: vehicle \"Rig\": key \"rearWheelModel\": expected a string, found null",
     2},
    {"WheelWithoutX", "{\"x\": 0.8, \"y\": 1, \"z\": 0}", "{\"y\": 1, \"z\": 0}",
     "vehicleconfig.json: vehicle \"Rig\": key \"frontWheelOffsets\"[1].x: expected a number, "
     "found null",
     2},
    {"HeadlightsNotAnArray",
     "\"headlightOffsets\": [{\"x\": 0, \"y\": 2, \"z\": 0, \"rx\": 0, "
     "\"ry\": 0, \"rz\": 0}]",
     "\"headlightOffsets\": 5",
     "vehicleconfig.json: vehicle \"Rig\": key \"headlightOffsets\": expected an array, found "
     "number",
     5},
    {"FiveAttachNumbers", "[0, 0, 0.15, 0, 0, 0]", "[0, 0, 0.15, 0, 0]",
     "vehicleconfig.json: vehicle \"Rig\": key \"attachOffsets\": expected at least 6 elements, "
     "found 5",
     0},
    {"UnknownWheelModel", "\"frontWheelModel\": \"p_wheelbarrow01x\"",
     "\"frontWheelModel\": \"p_no_such_wheel\"",
     "vehicleconfig.json: vehicle \"Rig\": model \"p_no_such_wheel\" did not load within 300 "
     "waits; the spawn is abandoned",
     2},
    {"UnknownBodyModel", "\"objectModel\": \"buggy02\"", "\"objectModel\": \"no_such_body\"",
     "vehicleconfig.json: vehicle \"Rig\": model \"no_such_body\" did not load within 300 "
     "waits; the spawn is abandoned",
     0},
};

class BrokenEntry : public Spawning, public ::testing::WithParamInterface<BrokenCase> {
protected:
    void SetUp() override {
        const BrokenCase& c = GetParam();
        const std::string config = Replace(kGoodCar, c.from, c.to);
        Start({}, &config);
    }
};

TEST_P(BrokenEntry, StopsWithOneLineAndRemovalCleansUp) {
    const BrokenCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    // A model that never loads gives the menu back after the 300 waits, a frame each.
    SpawnFromMenu(kCar, "Rig", 400);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string(c.line) + "\n");
    EXPECT_EQ(PluginEntities().size(), c.built) << Describe(PluginEntities());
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

// Every type spawned and removed over and over: nothing of the plug-in's may pile up.
class Cycles : public Spawning {
protected:
    void SetUp() override {}
    void Run(int cycles, const std::function<void(int)>& after = nullptr) {
        // Recording nothing keeps the session's own memory out of the figure.
        standin::Options options;
        options.recording = standin::Recording::None;
        Start(options);
        PutThePlayerInWater();
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const TypeCase& c = kTypeCases[cycle % std::size(kTypeCases)];
            SpawnFromMenu(c.typeRow, c.name);
            // The driver figure comes once the engine's start clip has held the vehicle
            // routine for its pause.
            ASSERT_TRUE(
                session->RunUntil([&] { return PluginEntities().size() == c.parts.size(); }, 120))
                << "cycle " << cycle << Describe(PluginEntities());
            DeleteFromMenu();
            ASSERT_TRUE(PluginEntities().empty()) << "cycle " << cycle;
            if (after) {
                after(cycle + 1);
            }
        }
        EXPECT_EQ(session->world().entities.all.size(), 1u) << "the world holds the player alone";
    }
};

TEST_F(Cycles, HundredOverEveryTypeLeaveNothing) {
    Run(100);
}

// This process's resident memory (VmRSS), in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// The long soak, outside the default run (scripts/soak-spawn.sh): 10 000 cycles, memory
// read after 1 000 (everything warmed up) and at the end.
TEST_F(Cycles, DISABLED_TenThousandOverEveryTypeInFlatMemory) {
    long warm = 0;
    Run(10000, [&](int cycle) {
        // The stand-in's own logs of what was played, shown and fired grow with every cycle
        // by design; emptied here so that only what the plug-in and the world keep counts.
        // Effects still running stay: a leaked one is the plug-in's.
        standin::World& world = session->world();
        world.hud.sounds.clear();
        world.hud.objectivesShown.clear();
        world.audio.calls.clear();
        auto& effects = world.particles.effects;
        effects.erase(std::remove_if(effects.begin(), effects.end(),
                                     [](const auto& effect) { return !effect.running; }),
                      effects.end());
        if (cycle == 1000) {
            warm = ResidentKiB();
        }
        if (cycle % 1000 == 0) {
            std::printf("soak spawn: %d cycles, resident %ld KiB\n", cycle, ResidentKiB());
        }
    });
    const long end = ResidentKiB();
    std::printf("soak spawn: grew %ld KiB from cycle 1000 to 10000\n", end - warm);
    EXPECT_LT(end - warm, 2048) << "memory must stay flat once warm";
}

}  // namespace
}  // namespace test
