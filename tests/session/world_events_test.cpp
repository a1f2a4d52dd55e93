// What the plug-in promises when the game changes the world under it: one table of the game's
// events, each played on a car and on a helicopter that the player drives, and the same
// outcomes asked of every row. The events are the session language's, as a script plays them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "PluginSession.h"
#include "SoundFiles.h"
#include "script/ScriptRunner.h"

namespace test {
namespace world_events {

using standin::EntityKind;
using standin::GameEntity;

constexpr std::uint32_t kGuardedControls[] = {0xD82E0BD2, 0x4A903C11, 0xE31C6A41};
constexpr const char kDriverDictionary[] = "script_re@check_point@small_cart";
// The game's scripts' global the seat sets as the driver sits.
constexpr std::int32_t kSeatedGlobal = 1415412;
// Frames of 16 ms: a second of game time, and a little more than the plug-in's longest
// wait for an asset (5 s), with the engine sound's start pause on top.
constexpr int kSecond = 63;
constexpr int kPastAssetWait = 6 * kSecond;

struct Vehicle {
    const char* label;
    int row;
    const char* name;
    const char* partRole;      // a part the game may take away
    const char* partModelKey;  // the entry's key naming that part's model
};
constexpr Vehicle kCar{"Car", kCarRow, "Steam Roadster", "wheel 2", "frontWheelModel"};
constexpr Vehicle kHeli{"Heli", kHeliRow, "Skyhopper", "rotor", "topbladeModel"};

// The clips of both vehicles' sound types, told apart by their rates, so that what the player
// hears can be asked: the idle loop is the only looping voice.
std::string SoundFolder() {
    const std::string folder = TestFolder("world-event-sounds");
    for (const char* type : {"vintage", "heli"}) {
        const std::string base = folder + "/" + type;
        WriteBytes(base + "start.wav", MonoWav(11025, Tone(0.5, 11025, 90)));
        WriteBytes(base + "idle.wav", MonoWav(8000, Tone(0.25, 8000, 40)));
        WriteBytes(base + "stop.wav", MonoWav(16000, Tone(0.3, 16000, 60)));
    }
    return folder;
}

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
    // The vehicle runs on without what never came: its engine on, the idle looping, the
    // controls the engine sound guards disabled.
    bool engineRuns;
};

// Near the end of the game clock's signed range, so that a wait of seconds runs across its
// wrap.
#define NEAR_THE_CLOCK_WRAP "game-clock 2147482647\n"

const Event kEvents[] = {
    {"GameDeletesTheBase", "", "game-deletes base", "", kSecond, true, false,
     "the game took away the base vehicle", false, false},
    {"GameDeletesTheBody", "", "game-deletes body", "", kSecond, true, false,
     "the game took away the body", false, false},
    {"GameDeletesAPart", "", "game-deletes PART", "", kSecond, false, false, nullptr, false, false},
    {"GameDeletesTheDriverFigure", "", "game-deletes driver", "", kSecond, false, false, nullptr,
     false, false},
    {"ExplosionWrecksIt", "", "wreck", "", kSecond, true, false, "is wrecked", false, false},
    {"PlayerDiesAndRespawns", "", "player-dies 40 40 0", "", 5 * kSecond, true, false,
     "the player died", false, false},
    // The game seats nobody on a horse in a vehicle: the player gets off for the next one.
    {"PlayerMountsAHorse", "", "mount-horse", "player 0 0 0", kSecond, false, false, nullptr, false,
     false},
    {"CutSceneMovesThePlayer", "", "cutscene -30 10 0", "", kSecond, false, false, nullptr, false,
     false},
    {"WarpRefused", "", "leave-vehicle\nframes 5\nrefuse-next-warp\ncontrol tap 0xCEFD9220", "",
     kSecond, false, false, "the game did not seat the player", false, false},
    {"WarpRefusedAcrossTheClockWrap", "",
     "leave-vehicle\nframes 5\ngame-clock 2147483547\nrefuse-next-warp\ncontrol tap 0xCEFD9220", "",
     kSecond, false, false, "the game did not seat the player", false, false},
    {"HandleOfTheBaseReused", "", "game-reuses base", "", kSecond, true, true,
     "the game took away the base vehicle", false, false},
    {"HandleOfAPartReused", "", "game-reuses PART", "", kSecond, false, true, nullptr, false,
     false},
    {"DriverDictionaryNeverLoads", "stream never anim-dict script_re@check_point@small_cart", "",
     "stream normal anim-dict script_re@check_point@small_cart", kPastAssetWait, false, false,
     "animation dictionary \"script_re@check_point@small_cart\" did not load", false, true},
    {"DriverDictionaryNeverLoadsAcrossTheClockWrap",
     NEAR_THE_CLOCK_WRAP "stream never anim-dict script_re@check_point@small_cart", "",
     "stream normal anim-dict script_re@check_point@small_cart", kPastAssetWait, false, false,
     "animation dictionary \"script_re@check_point@small_cart\" did not load", false, true},
    {"ExhaustAssetNeverLoads", "stream never ptfx core", "", "stream normal ptfx core",
     kPastAssetWait, false, false, "particle asset \"core\" did not load", true, true},
    {"BodyModelNeverLoads", "stream never model BODY", "", "stream normal model BODY", kSecond,
     false, false, "did not load within", false, false},
    {"BodyCreationFails", "create-fails BODY", "", "", kSecond, false, false,
     "the game made nothing of model", false, false},
    {"BaseCreationFails", "create-fails BASE", "", "", kSecond, false, false,
     "the game made nothing of model", false, false},
    {"PartCreationFails", "create-fails PARTMODEL", "", "", kSecond, false, false,
     "the game made nothing of model", false, false},
    {"PlayerCopyFails", "create-fails player_zero", "", "", kSecond, false, false,
     "the game made no copy of the player", false, false},
};

// A case of one of the tables below, played on one vehicle.
template <class Case>
struct OnVehicle {
    Vehicle vehicle;
    Case c;
};

template <class Case>
void PrintTo(const OnVehicle<Case>& row, std::ostream* out) {
    *out << row.vehicle.label << " " << row.c.label;
}

template <class Case>
std::string RowName(const ::testing::TestParamInfo<OnVehicle<Case>>& info) {
    return std::string(info.param.vehicle.label) + "_" + info.param.c.label;
}

// Every case on the car and on the helicopter; a case for a vehicle with exhausts on the car
// alone.
template <class Case, std::size_t N>
std::vector<OnVehicle<Case>> OnBothVehicles(const Case (&cases)[N]) {
    std::vector<OnVehicle<Case>> rows;
    for (const Vehicle& vehicle : {kCar, kHeli}) {
        for (const Case& c : cases) {
            if (!c.carOnly || vehicle.row == kCarRow) {
                rows.push_back(OnVehicle<Case>{vehicle, c});
            }
        }
    }
    return rows;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// Plays the player through the game's events: a vehicle spawned and driven, the event, the
// menu's Delete Vehicle, and the next vehicle.
class EventSession : public PluginSession {
protected:
    void SetUp() override {
        standin::Options options;
        options.soundFolder = SoundFolder();
        options.routinesLastFirst = RoutinesLastFirst();
        Start(options);
        std::ifstream file(ADDON_EXAMPLE_CONFIG);
        config_ = nlohmann::json::parse(file);
    }

    virtual const Vehicle& TheVehicle() const = 0;
    virtual bool RoutinesLastFirst() const { return false; }

    // Script text with the vehicle's part (role and model), body and base models filled in.
    std::string Lines(const char* text) const {
        const Vehicle& vehicle = TheVehicle();
        const auto& entry = config_["Config"]["Vehicles"][vehicle.name];
        const std::string base = std::string(entry["type"]) == "car" ? "coach4" : "boatsteam02x";
        return Replace(
            Replace(Replace(Replace(text, "PARTMODEL", std::string(entry[vehicle.partModelKey])),
                            "PART", vehicle.partRole),
                    "BODY", std::string(entry["objectModel"])),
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

    // Selects the highlighted row the way a player does (the action runs on the release, the
    // frame after the press), with `atPress` played between the two frames and `atAction`
    // right after the frame the action began in; then lets the action finish.
    void SelectWith(const char* atPress, const char* atAction) {
        session->TapControl(kAccept);
        Frames(1);
        Play(atPress);
        Frames(1);
        Play(atAction);
        FramesUntil([&] { return MenuShown(); }, 600, "the menu drawn again");
    }
    // From the root page to the vehicle's row, ready to select it.
    void GoToVehicleRow(const Vehicle& vehicle) {
        ASSERT_EQ(Title(), "ADDON VEHICLES");
        MoveTo("Spawn Vehicle");
        Select();
        for (int i = 0; i < vehicle.row; ++i) {
            Down();
        }
        Select();
        MoveTo(vehicle.name);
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

    // The idle loop is the only looping voice.
    bool EngineHeard() { return session->world().audio.LoopingSourceVoices() > 0; }
    bool AnyControlGuarded() {
        return std::any_of(
            std::begin(kGuardedControls), std::end(kGuardedControls),
            [&](std::uint32_t c) { return session->world().input.Control(c).disabled; });
    }
    std::set<std::int32_t> OurHandles() {
        std::set<std::int32_t> handles;
        for (const GameEntity* entity : Ours()) {
            handles.insert(entity->handle);
        }
        return handles;
    }
    // The vehicle the player sits in goes where its controls send it: a car drives on the
    // throttle, anything else of the table takes off on sprint once its rotor has spun up.
    void TheVehicleGoes(const Vehicle& vehicle) {
        if (vehicle.row == kCarRow) {
            NextCarDrives();
            return;
        }
        session->SetControl(standin::HashOfName("INPUT_SPRINT"), true);
        FramesUntil(
            [&] {
                const GameEntity* base = OurVehicleThePlayerSitsIn();
                return base != nullptr && base->position.z > 2.0f;
            },
            1500, "the vehicle in the air");
        session->SetControl(standin::HashOfName("INPUT_SPRINT"), false);
    }
    // The next vehicle is built, seats its driver figure, and drives on the throttle.
    void NextCarDrives() {
        ASSERT_NE(OurVehicleThePlayerSitsIn(), nullptr) << "not seated in the next vehicle";
        EXPECT_FALSE(Player().visible);
        const auto next = Ours();
        EXPECT_TRUE(std::any_of(next.begin(), next.end(), [](const GameEntity* e) {
            return e->kind == EntityKind::Ped && e->attachedTo != 0;
        })) << "no driver figure on the next vehicle";
        session->SetControl(standin::HashOfName("INPUT_MOVE_UP_ONLY"), true);
        Frames(kSecond);
        session->SetControl(standin::HashOfName("INPUT_MOVE_UP_ONLY"), false);
        const GameEntity* vehicle = OurVehicleThePlayerSitsIn();
        ASSERT_NE(vehicle, nullptr);
        EXPECT_GT(std::hypot(vehicle->velocity.x, vehicle->velocity.y), 1.0f);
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

// A table's fixture: the vehicle and the case of the row.
template <class Case>
class VehicleTable : public EventSession, public ::testing::WithParamInterface<OnVehicle<Case>> {
protected:
    const Vehicle& TheVehicle() const override { return this->GetParam().vehicle; }
    const Case& TheCase() const { return this->GetParam().c; }
};

class WorldEvents : public VehicleTable<Event> {
protected:
    void SpawnAndDrive() {
        SpawnFromMenu(GetParam().vehicle.row, GetParam().vehicle.name, 600);
        PressF7();
        Frames(TheCase().settle);
    }
};

TEST_P(WorldEvents, ThePlayerKeepsControlNothingIsLeftAndTheNextVehicleDrives) {
    const Event& event = TheCase();
    ::testing::internal::CaptureStderr();
    Play(event.before);
    SpawnAndDrive();
    Play(event.event);
    Frames(event.settle);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (event.says != nullptr) {
        // One line, however long the trouble lasts.
        std::size_t lines = 0;
        for (std::size_t at = said.find(event.says); at != std::string::npos;
             at = said.find(event.says, at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, 1u) << "not one line saying so; said:\n" << said;
    }
    if (event.engineRuns) {
        const GameEntity* vehicle = OurVehicleThePlayerSitsIn();
        ASSERT_NE(vehicle, nullptr) << "not seated in the vehicle";
        EXPECT_TRUE(vehicle->engineOn);
        EXPECT_TRUE(EngineHeard()) << "no idle loop";
        EXPECT_TRUE(AnyControlGuarded()) << "the engine sound guards no control";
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
    NextCarDrives();

    // Nothing the plug-in did since named an entity, or an effect, the game had taken away.
    EXPECT_EQ(Stale(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, WorldEvents, ::testing::ValuesIn(OnBothVehicles(kEvents)),
                         RowName<Event>);

// The player acts while something is under way: the game takes the old vehicle apart as a new
// spawn begins, or the vehicle routine still waits for the driver's animation or the exhaust's
// smoke when the player spawns again or deletes. Whatever the order, one vehicle stands
// afterwards (or none, after Delete Vehicle), whole, and nothing of the old one is left.
enum class Choice { SpawnAgain, DeleteVehicle };

struct Race {
    const char* label;
    const char* before;  // played before the first spawn
    // Frames between the first spawn and the player's choice: the vehicle routine is then
    // waiting for whatever `before` holds back.
    int waitBeforeChoosing;
    Choice choice;
    const char* atPress;   // played after the frame the choice is pressed in
    const char* atAction;  // played after the frame the choice's action began in
    const char* restore;   // played once the choice is done
    bool reusesHandle;     // the game gives a handle of ours to an entity of its own
    bool carOnly;
};

const Race kRaces[] = {
    {"SpawnAgainAsTheGameDeletesTheOldBody", "", kSecond, Choice::SpawnAgain, "game-deletes body",
     "", "", false, false},
    {"SpawnAgainAndTheGameDeletesTheOldBodyInTheNextFrame", "", kSecond, Choice::SpawnAgain, "",
     "game-deletes body", "", false, false},
    {"SpawnAgainAsTheGameDeletesTheOldBase", "", kSecond, Choice::SpawnAgain, "game-deletes base",
     "", "", false, false},
    {"SpawnAgainWhileTheDriverAnimationLoads",
     "stream never anim-dict script_re@check_point@small_cart", 10, Choice::SpawnAgain, "",
     "stream normal anim-dict script_re@check_point@small_cart", "", false, false},
    {"SpawnAgainWhileTheExhaustSmokeLoads", "stream never ptfx core", kSecond, Choice::SpawnAgain,
     "", "stream normal ptfx core", "", false, true},
    {"DeleteWhileTheDriverAnimationLoads",
     "stream never anim-dict script_re@check_point@small_cart", 10, Choice::DeleteVehicle, "", "",
     "stream normal anim-dict script_re@check_point@small_cart", false, false},
    {"DeleteWhileTheExhaustSmokeLoads", "stream never ptfx core", kSecond, Choice::DeleteVehicle,
     "", "", "stream normal ptfx core", false, true},
    {"DeleteAsTheGameReusesAPartsHandle", "", kSecond, Choice::DeleteVehicle, "",
     "game-reuses PART", "", true, false},
    {"DeleteAsTheGameReusesTheFiguresHandle", "", kSecond, Choice::DeleteVehicle, "",
     "game-reuses driver", "", true, false},
    // In the very frame Delete Vehicle is chosen: the cart the game made on the base's handle
    // keeps its engine running.
    {"DeleteAsTheGameGivesTheBasesHandleToAVehicle", "", kSecond, Choice::DeleteVehicle,
     "game-reuses base vehicle", "", "", true, false},
};

class Races : public VehicleTable<Race> {};

TEST_P(Races, OneWholeVehicleOrNoneAndNothingOfTheOldOneLeft) {
    const Vehicle& vehicle = GetParam().vehicle;
    const Race& race = TheCase();
    Play(race.before);
    SpawnFromMenu(vehicle.row, vehicle.name, 600);
    Frames(race.waitBeforeChoosing);
    const std::set<std::int32_t> old = OurHandles();
    ASSERT_FALSE(old.empty());

    if (race.choice == Choice::SpawnAgain) {
        GoToVehicleRow(vehicle);
    } else {
        MoveTo("Delete Vehicle");
    }
    SelectWith(race.atPress, race.atAction);
    std::int32_t reused = 0;
    for (const std::int32_t handle : old) {
        const GameEntity* entity = session->world().entities.Find(handle);
        if (entity != nullptr && !entity->scriptMade) {
            reused = handle;
        } else {
            EXPECT_EQ(entity, nullptr) << "entity " << handle << " of the old vehicle left";
        }
    }
    EXPECT_EQ(reused != 0, race.reusesHandle);

    if (race.choice == Choice::DeleteVehicle) {
        // At once: the player shown, the engine silent, no control held back.
        Frames(2);
        EXPECT_TRUE(Player().visible);
        EXPECT_FALSE(EngineHeard());
        EXPECT_FALSE(AnyControlGuarded());
        EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left";
        if (reused != 0) {
            const GameEntity* theirs = session->world().entities.Find(reused);
            ASSERT_NE(theirs, nullptr) << "the game's entity on a reused handle was deleted";
            EXPECT_TRUE(theirs->kind != EntityKind::Vehicle || theirs->engineOn)
                << "the engine of the game's vehicle on a reused handle was switched off";
        }
        // And for as long as anything that was under way could still arrive.
        int heardFrames = 0;
        for (int frame = 0; frame < kPastAssetWait; ++frame) {
            Frames(1);
            heardFrames += EngineHeard() || AnyControlGuarded() ? 1 : 0;
        }
        EXPECT_EQ(heardFrames, 0) << "the deleted vehicle's engine heard or guarding";
        EXPECT_TRUE(Player().visible);
        Play(race.restore);
        PressF7();
        SpawnFromMenu(kCar.row, kCar.name, 600);
    } else {
        Play(race.restore);
    }
    PressF7();
    Frames(kSecond);
    // Everything of ours is one vehicle: the base the player sits in and what rides on it.
    const GameEntity* base = OurVehicleThePlayerSitsIn();
    ASSERT_NE(base, nullptr) << "the player sits in no vehicle of ours";
    for (const GameEntity* entity : Ours()) {
        EXPECT_EQ(session->world().entities.Root(*entity), base)
            << "entity " << entity->handle << " of ours stands apart from the vehicle";
    }
    EXPECT_TRUE(EngineHeard());
    TheVehicleGoes(race.choice == Choice::SpawnAgain ? vehicle : kCar);
    EXPECT_EQ(Stale(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, Races, ::testing::ValuesIn(OnBothVehicles(kRaces)), RowName<Race>);

// The game acts while the vehicle routine waits in a step: for the driver's animation as the
// figure is seated, or for the exhaust's smoke as the engine starts. Every wait wakes to the
// world as it is: a vehicle without its base or body is removed within a few frames, with
// the player shown and no engine; a light or an exhaust taken meanwhile is neither lit nor
// smoked when the asset comes, and the game's entity on a reused handle is left alone.
struct Wake {
    const char* label;
    const char* before;  // holds the vehicle routine in its wait
    int waitFrames;      // from the spawn to the event
    const char* event;
    const char* restore;  // the asset arrives
    bool losesVehicle;    // the base or the body
    bool reusesHandle;
    bool carOnly;
};

#define ANIM_NEVER "stream never anim-dict script_re@check_point@small_cart"
#define ANIM_NORMAL "stream normal anim-dict script_re@check_point@small_cart"

const Wake kWakes[] = {
    {"BodyTakenWhileTheDriverAnimationLoads", ANIM_NEVER, 10, "game-deletes body", ANIM_NORMAL,
     true, false, false},
    {"BaseTakenWhileTheDriverAnimationLoads", ANIM_NEVER, 10, "game-deletes base", ANIM_NORMAL,
     true, false, false},
    {"BodyTakenWhileTheSmokeLoads", "stream never ptfx core", kSecond, "game-deletes body",
     "stream normal ptfx core", true, false, true},
    {"BaseTakenWhileTheSmokeLoads", "stream never ptfx core", kSecond, "game-deletes base",
     "stream normal ptfx core", true, false, true},
    {"ALightTakenAndAnExhaustsHandleReusedWhileTheSmokeLoads", "stream never ptfx core", kSecond,
     "game-deletes light\ngame-reuses exhaust", "stream normal ptfx core", false, true, true},
    {"AnExhaustTakenAndALightsHandleReusedWhileTheSmokeLoads", "stream never ptfx core", kSecond,
     "game-deletes exhaust\ngame-reuses light", "stream normal ptfx core", false, true, true},
    // Until it is dressed and seated on the body, the figure is a ped like any other.
    {"TheFigureTakenWhileTheDriverAnimationLoads", ANIM_NEVER, 10, "game-deletes ped", ANIM_NORMAL,
     false, false, true},
    {"TheFiguresHandleReusedWhileTheDriverAnimationLoads", ANIM_NEVER, 10, "game-reuses ped",
     ANIM_NORMAL, false, true, true},
};

class Wakes : public VehicleTable<Wake> {};

TEST_P(Wakes, TheWaitWakesToTheWorldAsItIs) {
    const Vehicle& vehicle = GetParam().vehicle;
    const Wake& wake = TheCase();
    constexpr int kFewFrames = 5;
    Play(wake.before);
    SpawnFromMenu(vehicle.row, vehicle.name, 600);
    PressF7();
    Frames(wake.waitFrames);
    ASSERT_NE(OurVehicleThePlayerSitsIn(), nullptr);
    ASSERT_FALSE(EngineHeard()) << "the wait is over before the event";
    ::testing::internal::CaptureStderr();
    Play(wake.event);

    std::int32_t reused = 0;
    for (const auto& [handle, frame] : session->world().entities.goneHandles) {
        if (session->world().entities.Find(handle) != nullptr) {
            reused = handle;
        }
    }
    ASSERT_EQ(reused != 0, wake.reusesHandle);

    const std::uint64_t seatedGlobal = session->world().globals[kSeatedGlobal];
    const int knockOff = Player().knockOffVehicle;
    if (wake.losesVehicle) {
        Frames(kFewFrames);
        EXPECT_TRUE(Player().visible) << "the player left invisible";
        EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left";
        // And for as long as the wait could have lasted.
        int wrongFrames = 0;
        for (int frame = 0; frame < kPastAssetWait; ++frame) {
            Frames(1);
            wrongFrames += EngineHeard() || AnyControlGuarded() || !Player().visible ? 1 : 0;
        }
        EXPECT_EQ(wrongFrames, 0) << "frames with the engine heard, a control guarded or the "
                                     "player hidden after the vehicle was removed";
        // Nobody was seated: neither the game's scripts nor the player's seatbelt are told so.
        EXPECT_EQ(session->world().globals[kSeatedGlobal], seatedGlobal);
        EXPECT_EQ(Player().knockOffVehicle, knockOff);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("the rest of it is removed"), std::string::npos) << said;
    } else {
        Frames(kFewFrames);
        Play(wake.restore);
        Frames(kSecond);
        ::testing::internal::GetCapturedStderr();
        const GameEntity* base = OurVehicleThePlayerSitsIn();
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(base->engineOn);
        EXPECT_TRUE(EngineHeard());
        // Smoke only on exhausts that stand, one effect each; every light that stands lit.
        int smoking = 0;
        for (const standin::ParticleEffect& effect : session->world().particles.effects) {
            if (!effect.running) {
                continue;
            }
            const GameEntity* on = session->world().entities.Find(effect.entity);
            ASSERT_NE(on, nullptr) << "smoke started on a gone entity " << effect.entity;
            EXPECT_TRUE(on->scriptMade) << "smoke started on the game's entity " << effect.entity;
            ++smoking;
        }
        const auto standing = [&](const char* key) {
            const std::uint32_t model = standin::HashOfName(
                key == std::string("exhaust") ? "p_pebble04x" : "p_steamerlight01x");
            std::vector<const GameEntity*> found;
            for (const GameEntity* entity : Ours()) {
                if (entity->model == model) {
                    found.push_back(entity);
                }
            }
            return found;
        };
        EXPECT_EQ(smoking, static_cast<int>(standing("exhaust").size()));
        EXPECT_FALSE(standing("exhaust").empty());
        for (const GameEntity* light : standing("light")) {
            EXPECT_TRUE(light->visible) << "light " << light->handle << " not lit";
        }
    }
    // The game's entity on a reused handle: shown, carrying nothing of ours, and left where it
    // stood by Delete Vehicle.
    standin::Vec3 reusedAt;
    const auto theirsIntact = [&] {
        if (reused == 0) {
            return;
        }
        const GameEntity* theirs = session->world().entities.Find(reused);
        ASSERT_NE(theirs, nullptr) << "the game's entity on a reused handle was deleted";
        EXPECT_EQ(theirs->attachedTo, 0);
        EXPECT_TRUE(theirs->visible);
        EXPECT_FALSE(theirs->scriptMade);
        reusedAt = theirs->position;
    };
    theirsIntact();
    const standin::Vec3 before = reusedAt;

    DeleteFromMenu();
    EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left after Delete Vehicle";
    theirsIntact();
    EXPECT_TRUE(Near(before, reusedAt)) << "the game's entity was moved";
    Play(wake.restore);
    SpawnFromMenu(kCar.row, kCar.name, 600);
    PressF7();
    Frames(kSecond);
    NextCarDrives();
    EXPECT_EQ(Stale(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, Wakes, ::testing::ValuesIn(OnBothVehicles(kWakes)), RowName<Wake>);

// Delete Vehicle chosen in the frame the player, on foot beside the vehicle, presses the warp
// key, with the menu routine running first in each frame or last: the player is not seated in
// the vehicle being removed, is shown at once, hears no engine and is told nothing; the next
// vehicle is whole and seated.
class DeleteAndWarp : public EventSession, public ::testing::WithParamInterface<bool> {
protected:
    const Vehicle& TheVehicle() const override { return kCar; }
    bool RoutinesLastFirst() const override { return GetParam(); }
};

TEST_P(DeleteAndWarp, InTheSameFrameLeaveNothingPending) {
    SpawnFromMenu(kCar.row, kCar.name, 600);
    PressF7();
    Frames(kSecond);
    Play("leave-vehicle");
    Frames(5);
    ASSERT_EQ(OurVehicleThePlayerSitsIn(), nullptr);
    ASSERT_TRUE(Player().visible);
    PressF7();
    MoveTo("Delete Vehicle");
    ::testing::internal::CaptureStderr();
    SelectWith("control tap 0xCEFD9220", "");
    int hiddenFrames = 0;
    for (int frame = 0; frame < kSecond; ++frame) {
        Frames(1);
        hiddenFrames += Player().visible ? 0 : 1;
        EXPECT_FALSE(EngineHeard() || AnyControlGuarded()) << "frame " << frame;
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_LE(hiddenFrames, 2) << "the player hidden after Delete Vehicle";
    EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left";
    EXPECT_EQ(Player().inVehicle, 0);
    EXPECT_EQ(said.find("did not seat"), std::string::npos) << said;
    PressF7();
    SpawnFromMenu(kCar.row, kCar.name, 600);
    PressF7();
    Frames(kSecond);
    NextCarDrives();
    EXPECT_EQ(Stale(), "");
}

INSTANTIATE_TEST_SUITE_P(RoutineOrder, DeleteAndWarp, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "VehicleRoutineFirst"
                                                           : "MenuRoutineFirst");
                         });

// The game keeps a request pending until the asset arrives: the driver's animation that comes
// a second late seats the figure then, and the smoke that comes two seconds late starts then,
// neither at the wait's limit and neither with a line.
struct Late {
    const char* label;
    const char* line;
    std::uint32_t arrivesMs;
    bool smoke;  // else the driver figure
    bool carOnly;
};

const Late kLates[] = {
    {"DriverAnimationASecondLate", "stream late anim-dict script_re@check_point@small_cart 1000",
     1000, false, false},
    {"SmokeTwoSecondsLate", "stream late ptfx core 2000", 2000, true, true},
};

class LateAssets : public VehicleTable<Late> {};

TEST_P(LateAssets, ArriveWhenTheyComeNotAtTheLimit) {
    const Vehicle& vehicle = GetParam().vehicle;
    const Late& late = TheCase();
    const std::uint32_t frameMs = session->world().frameStepMs;
    Play(late.line);
    ::testing::internal::CaptureStderr();
    PressF7();
    GoToVehicleRow(vehicle);
    session->TapControl(kAccept);
    const auto arrived = [&] {
        if (late.smoke) {
            for (const standin::ParticleEffect& effect : session->world().particles.effects) {
                if (effect.running) {
                    return true;
                }
            }
            return false;
        }
        const auto ours = Ours();
        return std::any_of(ours.begin(), ours.end(), [](const GameEntity* e) {
            return e->kind == EntityKind::Ped && e->attachedTo != 0;
        });
    };
    FramesUntil(arrived, kPastAssetWait, "the late asset's figure or smoke");
    // From the plug-in's request of the asset.
    const standin::Streaming& streaming = session->world().streaming;
    const std::uint32_t requestedAt =
        late.smoke ? streaming.particleAssets.requests.at(standin::HashOfName("core")).tick
                   : streaming.animDictionaries.requests.at(kDriverDictionary).tick;
    const std::uint32_t tookMs = session->world().tick - requestedAt;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_GE(tookMs, late.arrivesMs);
    EXPECT_LE(tookMs, late.arrivesMs + 3 * frameMs) << "not when the asset came";
    EXPECT_EQ(said.find("did not load"), std::string::npos) << said;
    EXPECT_NE(OurVehicleThePlayerSitsIn(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, LateAssets, ::testing::ValuesIn(OnBothVehicles(kLates)),
                         RowName<Late>);

class CarEvents : public EventSession {
protected:
    const Vehicle& TheVehicle() const override { return kCar; }

    void SpawnTheCar() {
        SpawnFromMenu(kCar.row, kCar.name, 600);
        PressF7();
        Frames(kSecond);
    }
    // The voices played at a clip's rate (the start, idle and stop clips' are told apart by
    // it), or only the looping ones.
    static constexpr std::uint32_t kStart = 11025, kIdle = 8000, kStop = 16000;
    int Voices(std::uint32_t rate, bool looping) {
        int count = 0;
        for (const auto& voice : session->world().audio.voices) {
            count += voice.format.samplesPerSecond == rate && (!looping || voice.Loops()) ? 1 : 0;
        }
        return count;
    }
    // Where each wheel of ours is attached on the body, as (x, y); the suspension moves z.
    std::vector<std::pair<float, float>> WheelPlaces() {
        const std::uint32_t model = standin::HashOfName(
            config_["Config"]["Vehicles"][kCar.name]["frontWheelModel"].get<std::string>());
        std::vector<std::pair<float, float>> places;
        for (const GameEntity* entity : Ours()) {
            if (entity->model == model) {
                places.emplace_back(entity->offset.x, entity->offset.y);
            }
        }
        return places;
    }
};

// The game takes one wheel from the middle of the list: the wheels after it keep their own
// places, frame after frame, rather than taking their neighbours'.
TEST_F(CarEvents, AWheelTakenFromTheMiddleLeavesTheOthersInTheirPlaces) {
    SpawnTheCar();
    auto places = WheelPlaces();
    ASSERT_EQ(places.size(), 4u);
    Play("game-deletes wheel 1");
    session->SetControl(standin::HashOfName("INPUT_MOVE_UP_ONLY"), true);
    Frames(kSecond);
    places.erase(places.begin());
    const auto after = WheelPlaces();
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].first, places[i].first, 1e-4f) << "wheel " << i + 2;
        EXPECT_NEAR(after[i].second, places[i].second, 1e-4f) << "wheel " << i + 2;
    }
    EXPECT_EQ(Stale(), "");
}

// The game takes the new body while the spawn still waits for the wheels' model: the spawn
// finishes what it can, and only then is what it built removed, all of it.
TEST_F(CarEvents, TheBodyTakenWhileTheSpawnWaitsForAPartLeavesNothing) {
    ::testing::internal::CaptureStderr();
    Play("stream never model PARTMODEL");
    PressF7();
    GoToVehicleRow(kCar);
    session->TapControl(kAccept);
    Frames(12);
    Play("game-deletes body");
    Frames(5);
    Play("stream normal model PARTMODEL");
    FramesUntil([&] { return MenuShown(); }, 600, "the menu drawn again");
    Frames(kSecond);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left";
    EXPECT_TRUE(Player().visible);
    EXPECT_NE(said.find("took away the body"), std::string::npos) << said;
    EXPECT_EQ(Stale(), "");
}

// Delete Vehicle while the engine's start clip plays (the engine switched off and on again):
// no idle loop starts for the vehicle gone meanwhile, and no second stop clip follows.
TEST_F(CarEvents, DeleteDuringTheStartClipStartsNoIdle) {
    const auto voices = [&](std::uint32_t rate, bool looping) { return Voices(rate, looping); };
    SpawnTheCar();
    ASSERT_EQ(voices(kIdle, true), 1);
    const std::uint32_t engineKey = standin::HashOfName("INPUT_REVEAL_HUD");
    session->TapControl(engineKey);
    Frames(2);
    ASSERT_EQ(voices(kStop, false), 1) << "switched off";
    session->TapControl(engineKey);
    Frames(3);
    ASSERT_EQ(voices(kStart, false), 2) << "switched on again";
    PressF7();
    MoveTo("Delete Vehicle");
    ASSERT_EQ(voices(kIdle, true), 1) << "past the start pause before the delete";
    SelectWith("", "");
    Frames(kSecond);
    EXPECT_TRUE(Ours().empty());
    EXPECT_EQ(voices(kIdle, true), 1) << "an idle loop started for a deleted vehicle";
    EXPECT_EQ(voices(kStop, false), 1) << "a stop clip for an idle that never ran";
    EXPECT_FALSE(EngineHeard());
}

// The game takes the body while the engine's start clip plays, the vehicle routine asleep in
// the clip's pause: when it wakes, no idle loop starts for what is left, no stop clip follows
// an idle that never ran, and the rest is removed with the player shown.
TEST_F(CarEvents, TheBodyTakenDuringTheStartClipStartsNoIdle) {
    SpawnFromMenu(kCar.row, kCar.name, 600);
    PressF7();
    FramesUntil([&] { return Voices(kStart, false) > 0; }, 200, "the start clip");
    Frames(5);
    ASSERT_EQ(Voices(kIdle, true), 0) << "past the start pause before the event";
    Play("game-deletes body");
    Frames(kSecond);
    EXPECT_EQ(Voices(kIdle, true), 0) << "an idle loop started for a vehicle without its body";
    EXPECT_EQ(Voices(kStop, false), 0) << "a stop clip for an idle that never ran";
    EXPECT_FALSE(EngineHeard());
    EXPECT_TRUE(Ours().empty()) << Ours().size() << " entities of ours left";
    EXPECT_TRUE(Player().visible);
    EXPECT_EQ(Stale(), "");
}

// Spawning again while the engine's start clip plays: the old car's pause ends on a vehicle
// that is not its own, so the new car starts with a clip and an idle of its own.
TEST_F(CarEvents, SpawnAgainDuringTheStartClipGivesTheNewCarItsOwnStart) {
    SpawnTheCar();
    const std::uint32_t engineKey = standin::HashOfName("INPUT_REVEAL_HUD");
    session->TapControl(engineKey);
    Frames(2);
    session->TapControl(engineKey);
    Frames(3);
    ASSERT_EQ(Voices(kStart, false), 2) << "switched on again";
    PressF7();
    GoToVehicleRow(kCar);
    SelectWith("", "");
    PressF7();
    Frames(2 * kSecond);
    EXPECT_EQ(Voices(kStart, false), 3) << "the new car's start clip";
    EXPECT_EQ(Voices(kIdle, true), 2) << "the first car's idle and the new car's";
    EXPECT_TRUE(EngineHeard());
    EXPECT_EQ(Stale(), "");
}

// Delete Vehicle in the frames around the one the exhaust smoke's asset arrives in: whichever
// comes first, the deleted car's engine never starts and nothing guards the controls after.
TEST_F(CarEvents, DeleteAroundTheFrameTheSmokeArrivesLeavesTheEngineSilent) {
    constexpr int kLoadFrames = 40;
    auto& streaming = session->world().streaming;
    streaming.particleAssets.loadFrames = kLoadFrames;
    const std::uint32_t core = standin::HashOfName("core");
    for (int k = -3; k <= 3; ++k) {
        SCOPED_TRACE(k);
        Play("stream never ptfx core\nstream normal ptfx core");  // asked for afresh
        SpawnFromMenu(kCar.row, kCar.name, 600);
        FramesUntil([&] { return streaming.particleAssets.requests.count(core) != 0; }, 200,
                    "the smoke asked for");
        const int arrives = streaming.particleAssets.requests[core].frame + kLoadFrames;
        MoveTo("Delete Vehicle");
        const int pressAt = arrives + k - 1;
        ASSERT_LT(session->world().frame, pressAt);
        Frames(pressAt - session->world().frame);
        SelectWith("", "");
        int heardFrames = 0;
        for (int frame = 0; frame < 3 * kSecond; ++frame) {
            Frames(1);
            heardFrames += EngineHeard() || AnyControlGuarded() ? 1 : 0;
        }
        EXPECT_EQ(heardFrames, 0) << "the deleted car's engine heard or guarding";
        EXPECT_TRUE(Ours().empty());
    }
}

// The game's clock near the end of its signed range: the driver's animation that never comes
// is given up after its five seconds, not at once and not never, across the wrap.
TEST_F(CarEvents, AnAssetWaitAcrossTheClockWrapGivesUpAfterItsLimit) {
    Play(NEAR_THE_CLOCK_WRAP "stream never anim-dict script_re@check_point@small_cart");
    ::testing::internal::CaptureStderr();
    SpawnTheCar();
    Frames(2 * kSecond);  // three seconds in: the clock has wrapped
    EXPECT_FALSE(Player().visible) << "the wait gave up early";
    Frames(3 * kSecond);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("did not load within"), std::string::npos) << said;
    EXPECT_TRUE(Player().visible) << "the wait never gave up";
}

// A warp the game takes up at once, or a little late but within the grace, seats the player
// without showing them for a single frame on the way and says nothing; one taken up after the
// grace shows them meanwhile and says so, and seats them all the same.
TEST_F(CarEvents, WarpsTakenUpAtOnceOrLateSeatWithoutAFlicker) {
    struct Case {
        int lateFrames;
        bool withinGrace;
    };
    SpawnTheCar();
    for (const Case c : {Case{0, true}, Case{20, true}, Case{45, false}}) {
        SCOPED_TRACE(c.lateFrames);
        Play("leave-vehicle");
        Frames(5);
        ASSERT_TRUE(Player().visible);
        ASSERT_EQ(OurVehicleThePlayerSitsIn(), nullptr);
        // Near the clock's wrap, so that the grace runs across it.
        Play(("game-clock 2147483547\nwarp-late " + std::to_string(c.lateFrames)).c_str());
        ::testing::internal::CaptureStderr();
        session->TapControl(kWarpControl);
        Frames(1);
        int shownFrames = 0;
        for (int frame = 0; frame < kSecond && OurVehicleThePlayerSitsIn() == nullptr; ++frame) {
            Frames(1);
            shownFrames += Player().visible ? 1 : 0;
        }
        Frames(5);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(OurVehicleThePlayerSitsIn(), nullptr);
        EXPECT_FALSE(Player().visible);
        if (c.withinGrace) {
            EXPECT_EQ(shownFrames, 0);
            EXPECT_EQ(said.find("did not seat"), std::string::npos) << said;
        } else {
            EXPECT_GT(shownFrames, 0);
            EXPECT_NE(said.find("did not seat"), std::string::npos) << said;
        }
    }
}

}  // namespace world_events
}  // namespace test
