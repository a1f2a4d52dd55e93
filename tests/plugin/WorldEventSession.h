// The sessions of the game's events: the plug-in loaded, a vehicle spawned from the menu and
// driven, the game changing the world under it, as a session script plays it. The families of
// events each have a file: the game takes (world_events_game_takes_test.cpp), the game refuses
// or withholds (world_events_game_refuses_test.cpp), the player races what is under way
// (world_events_races_test.cpp), and the vehicle routine's waits wake to the world
// (world_events_waits_test.cpp).
#pragma once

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
inline std::string SoundFolder() {
    const std::string folder = TestFolder("world-event-sounds");
    for (const char* type : {"vintage", "heli"}) {
        const std::string base = folder + "/" + type;
        WriteBytes(base + "start.wav", MonoWav(11025, Tone(0.5, 11025, 90)));
        WriteBytes(base + "idle.wav", MonoWav(8000, Tone(0.25, 8000, 40)));
        WriteBytes(base + "stop.wav", MonoWav(16000, Tone(0.3, 16000, 60)));
    }
    return folder;
}
// One of the game's events, played on a vehicle the player drives, and what the player sees
// after it; built by name, e.g.
//   Event("GameDeletesTheBase").Does("game-deletes base").Within(kSecond).StopsTheEngine()
//       .Logs("the game took away the base vehicle")
struct Event {
    explicit Event(const char* name) : label(name) {}
    // Played before the spawn (an asset that never loads, a creation that fails).
    Event& Before(const char* text) {
        before = text;
        return *this;
    }
    // Played after the vehicle is driven: the event itself.
    Event& Does(const char* text) {
        event = text;
        return *this;
    }
    // Played before the next spawn (the asset back).
    Event& Restores(const char* text) {
        restore = text;
        return *this;
    }
    // Frames given to the event's consequences before the outcomes are read.
    Event& Within(int frames) {
        settle = frames;
        return *this;
    }
    // The engine stops: nobody can come back to the vehicle (it is gone, a wreck, or its
    // player died).
    Event& StopsTheEngine() {
        stopsTheEngine = true;
        return *this;
    }
    // The event gives a handle of ours to an entity of the game's own, which must outlive
    // removal.
    Event& ReusesAHandle() {
        reusesHandle = true;
        return *this;
    }
    // The plug-in's one line when it had to give something up.
    Event& Logs(const char* text) {
        says = text;
        return *this;
    }
    // Only for a vehicle with exhausts (a car).
    Event& OnTheCarOnly() {
        carOnly = true;
        return *this;
    }
    // The vehicle runs on without what never came: its engine on, the idle looping, the
    // controls the engine sound guards disabled.
    Event& EngineRunsOn() {
        engineRuns = true;
        return *this;
    }

    const char* label;
    const char* before = "";
    const char* event = "";
    const char* restore = "";
    int settle = 0;
    bool stopsTheEngine = false;
    bool reusesHandle = false;
    const char* says = nullptr;  // null: no line
    bool carOnly = false;
    bool engineRuns = false;
};

// Near the end of the game clock's signed range, so that a wait of seconds runs across its
// wrap.
#define NEAR_THE_CLOCK_WRAP "game-clock 2147482647\n"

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

inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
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
    // The same outcomes asked of every row: the player keeps control, nothing of the vehicle is
    // left after Delete Vehicle, the game's own entity on a reused handle is left alone, and
    // the next vehicle drives.
    void PlayTheEvent();
};

inline void WorldEvents::PlayTheEvent() {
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

}  // namespace world_events
}  // namespace test
