// What the plug-in promises when the game changes the world under it: one table of the game's
// events, each played on a car and on a helicopter that the player drives, and the same
// outcomes asked of every row. The events are the session language's, as a script plays them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "PluginSession.h"
#include "script/ScriptRunner.h"

namespace test {
namespace world_events {

using standin::EntityKind;
using standin::GameEntity;

constexpr std::uint32_t kGuardedControls[] = {0xD82E0BD2, 0x4A903C11, 0xE31C6A41};
constexpr const char kDriverDictionary[] = "script_re@check_point@small_cart";
// Frames of 16 ms: a second of game time, and a little more than the plug-in's longest
// wait for an asset (5 s), with the engine sound's start pause on top.
constexpr int kSecond = 63;
constexpr int kPastAssetWait = 6 * kSecond;

struct Vehicle {
    const char* label;
    int row;
    const char* name;
    const char* partRole;  // a part the game may take away
};
constexpr Vehicle kCar{"Car", kCarRow, "Steam Roadster", "wheel 2"};
constexpr Vehicle kHeli{"Heli", kHeliRow, "Skyhopper", "rotor"};

struct Event {
    const char* label;
    // Played before the spawn (an asset that never loads, a creation that fails), after the
    // vehicle is driven (the event itself), and before the next spawn (the asset back).
    const char* before;
    const char* event;
    const char* restore;
    // Frames given to the event's consequences before the outcomes are read.
    int settle;
    // The engine stops: nobody can come back to the vehicle (it is gone, a wreck, or its
    // player died).
    bool stopsTheEngine;
    // A handle the event gave to an entity of the game's own, which must outlive removal.
    bool reusesHandle;
    // What the plug-in's one line says when it had to give something up; null: no line.
    const char* says;
    // Only for a vehicle with exhausts (a car).
    bool carOnly;
};

const Event kEvents[] = {
    {"GameDeletesTheBase", "", "game-deletes base", "", kSecond, true, false,
     "the game took away the base vehicle", false},
    {"GameDeletesTheBody", "", "game-deletes body", "", kSecond, true, false,
     "the game took away the body", false},
    {"GameDeletesAPart", "", "game-deletes PART", "", kSecond, false, false, nullptr, false},
    {"GameDeletesTheDriverFigure", "", "game-deletes driver", "", kSecond, false, false, nullptr,
     false},
    {"ExplosionWrecksIt", "", "wreck", "", kSecond, true, false, "is wrecked", false},
    {"PlayerDiesAndRespawns", "", "player-dies 40 40 0", "", 5 * kSecond, true, false,
     "the player died", false},
    // The game seats nobody on a horse in a vehicle: the player gets off for the next one.
    {"PlayerMountsAHorse", "", "mount-horse", "player 0 0 0", kSecond, false, false, nullptr,
     false},
    {"CutSceneMovesThePlayer", "", "cutscene -30 10 0", "", kSecond, false, false, nullptr, false},
    {"WarpRefused", "", "leave-vehicle\nframes 5\nrefuse-next-warp\ncontrol tap 0xCEFD9220", "",
     kSecond, false, false, "the game did not seat the player", false},
    {"HandleOfTheBaseReused", "", "game-reuses base", "", kSecond, true, true,
     "the game took away the base vehicle", false},
    {"HandleOfAPartReused", "", "game-reuses PART", "", kSecond, false, true, nullptr, false},
    {"DriverDictionaryNeverLoads", "stream never anim-dict script_re@check_point@small_cart", "",
     "stream normal anim-dict script_re@check_point@small_cart", kPastAssetWait, false, false,
     "animation dictionary \"script_re@check_point@small_cart\" did not load", false},
    {"ExhaustAssetNeverLoads", "stream never ptfx core", "", "stream normal ptfx core",
     kPastAssetWait, false, false, "particle asset \"core\" did not load", true},
    {"BodyModelNeverLoads", "stream never model BODY", "", "stream normal model BODY", kSecond,
     false, false, "did not load within", false},
    {"BaseCreationFails", "create-fails BASE", "", "", kSecond, false, false,
     "the game made nothing of model", false},
    {"PlayerCopyFails", "create-fails player_zero", "", "", kSecond, false, false,
     "the game made no copy of the player", false},
};

struct Row {
    Vehicle vehicle;
    Event event;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.vehicle.label << " " << row.event.label;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

class WorldEvents : public PluginSession, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        Start();
        std::ifstream file(ADDON_EXAMPLE_CONFIG);
        config_ = nlohmann::json::parse(file);
    }

    // The row's script text with its vehicle's part, body and base models filled in.
    std::string Lines(const char* text) const {
        const Vehicle& vehicle = GetParam().vehicle;
        const auto& entry = config_["Config"]["Vehicles"][vehicle.name];
        const std::string base = std::string(entry["type"]) == "car" ? "coach4" : "boatsteam02x";
        return Replace(Replace(Replace(text, "PART", vehicle.partRole), "BODY",
                               std::string(entry["objectModel"])),
                       "BASE", base);
    }
    void Play(const char* text) {
        const std::string lines = Lines(text);
        if (lines.empty()) {
            return;
        }
        std::string error;
        const auto script = standin::ParseScript(lines, error);
        ASSERT_TRUE(script) << error;
        standin::ScriptRun run;
        run.log = &log_;
        ASSERT_TRUE(standin::RunScript(*script, *session, run)) << log_.str();
    }

    void SpawnAndDrive() {
        SpawnFromMenu(GetParam().vehicle.row, GetParam().vehicle.name, 600);
        PressF7();
        Frames(GetParam().event.settle);
    }
    void DeleteFromMenu() {
        if (!MenuShown()) {
            PressF7();
        }
        // An abandoned spawn leaves the menu on the vehicle's page.
        for (int page = 0; page < 3 && Title() != "ADDON VEHICLES"; ++page) {
            Back();
        }
        MoveTo("Delete Vehicle");
        SelectAndFinish(100);
        PressF7();
        Frames(2);
    }

    GameEntity& Player() {
        return *session->world().entities.Find(session->world().entities.playerPed);
    }
    const GameEntity* OurVehicleThePlayerSitsIn() {
        const GameEntity* vehicle = session->world().entities.Find(Player().inVehicle);
        return vehicle != nullptr && vehicle->scriptMade ? vehicle : nullptr;
    }
    std::vector<const GameEntity*> Ours() {
        std::vector<const GameEntity*> ours;
        for (const auto& [handle, entity] : session->world().entities.all) {
            if (entity.exists && entity.scriptMade) {
                ours.push_back(&entity);
            }
        }
        return ours;
    }
    std::string Stale() {
        std::ostringstream text;
        for (const auto& call : session->world().entities.staleCalls) {
            text << " frame " << call.frame << " " << call.native << "(" << call.handle << ")";
        }
        for (const std::int32_t effect : session->world().particles.stopsOfEnded) {
            text << " STOP_PARTICLE_FX_LOOPED(" << effect << ") of an ended effect";
        }
        return text.str();
    }

    nlohmann::json config_;
    std::ostringstream log_;
};

TEST_P(WorldEvents, ThePlayerKeepsControlNothingIsLeftAndTheNextVehicleDrives) {
    const Event& event = GetParam().event;
    ::testing::internal::CaptureStderr();
    Play(event.before);
    SpawnAndDrive();
    Play(event.event);
    Frames(event.settle);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (event.says != nullptr) {
        EXPECT_NE(said.find(event.says), std::string::npos) << "no line saying so; said:\n" << said;
    }

    // Within a second the player is seen, unless a figure drives our vehicle for them, and
    // no control of theirs stays disabled unless they sit in it.
    const GameEntity* seatedIn = OurVehicleThePlayerSitsIn();
    const auto ours = Ours();
    const bool figureDrives =
        seatedIn != nullptr && std::any_of(ours.begin(), ours.end(), [](const GameEntity* e) {
            return e->kind == EntityKind::Ped;
        });
    EXPECT_TRUE(Player().visible || figureDrives) << "the player is left invisible";
    EXPECT_FALSE(Player().dead);
    // The engine sound guards three controls while the engine runs, wherever the player
    // is; never once the vehicle is gone, wrecked, or its player dead.
    if (event.stopsTheEngine) {
        for (const std::uint32_t control : kGuardedControls) {
            EXPECT_FALSE(session->world().input.Control(control).disabled)
                << "control " << std::hex << control << " disabled with no engine running";
        }
    }
    // The game's entity that took over a handle of ours (a gone handle that names something
    // again) is left alone.
    std::int32_t reused = 0;
    for (const auto& [handle, frame] : session->world().entities.goneHandles) {
        if (session->world().entities.Find(handle) != nullptr) {
            reused = handle;
        }
    }
    EXPECT_EQ(reused != 0, event.reusesHandle);
    const standin::Vec3 reusedAt =
        reused != 0 ? session->world().entities.Find(reused)->position : standin::Vec3{};

    DeleteFromMenu();
    EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left after Delete Vehicle";
    EXPECT_TRUE(Player().visible);
    if (reused != 0) {
        const GameEntity* theirs = session->world().entities.Find(reused);
        ASSERT_NE(theirs, nullptr) << "the game's entity with a reused handle was deleted";
        EXPECT_TRUE(Near(theirs->position, reusedAt)) << "the game's entity was moved";
        EXPECT_EQ(theirs->attachedTo, 0);
        EXPECT_TRUE(theirs->visible);
    }
    // The next vehicle is built, seats its driver figure and drives.
    Play(event.restore);
    SpawnFromMenu(kCar.row, kCar.name, 600);
    PressF7();
    Frames(kSecond);
    ASSERT_NE(OurVehicleThePlayerSitsIn(), nullptr) << "not seated in the next vehicle";
    EXPECT_FALSE(Player().visible);
    const auto next = Ours();
    EXPECT_TRUE(std::any_of(next.begin(), next.end(), [](const GameEntity* e) {
        return e->kind == EntityKind::Ped && e->attachedTo != 0;
    })) << "no driver figure on the next vehicle";
    session->SetControl(standin::HashOfName("INPUT_MOVE_UP_ONLY"), true);
    Frames(kSecond);
    const GameEntity* vehicle = OurVehicleThePlayerSitsIn();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_GT(std::hypot(vehicle->velocity.x, vehicle->velocity.y), 1.0f);

    // Nothing the plug-in did since named an entity, or an effect, the game had taken away.
    EXPECT_EQ(Stale(), "");
}

std::vector<Row> AllRows() {
    std::vector<Row> rows;
    for (const Vehicle& vehicle : {kCar, kHeli}) {
        for (const Event& event : kEvents) {
            if (!event.carOnly || vehicle.row == kCarRow) {
                rows.push_back(Row{vehicle, event});
            }
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, WorldEvents, ::testing::ValuesIn(AllRows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.vehicle.label) + "_" +
                                    info.param.event.label;
                         });

}  // namespace world_events
}  // namespace test
