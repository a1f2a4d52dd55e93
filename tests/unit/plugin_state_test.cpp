// The plug-in's one record and its reset. Two vehicles of the example file are played one after
// another in this process by the plug-in's own routines, each in a fresh stand-in world, with
// the reset between them: the first one played again is played exactly as it was the first
// time, every native call, every entity and every sound. And what a load measures from the host
// is measured again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "audio/EngineSound.h"
#include "behaviour/Steps.h"
#include "config/VehicleConfig.h"
#include "host/Session.h"
#include "runtime/Drawing.h"
#include "runtime/PluginState.h"
#include "runtime/Routines.h"
#include "vehicle/VehicleState.h"

namespace test {
namespace unit_plugin_state {

int fakeModule;
std::string spawnName;

// The menu routine's part: the sound engine started as the menu routine starts it, then the
// vehicle spawned as the menu spawns it.
void MenuSide() {
    RunRoutineStep("StartAudio", StartAudio);
    RunRoutineStep("Spawn", [] { SpawnVehicle(vehicleManager, spawnName); });
    for (;;) {
        host::scriptWait(0);
    }
}

// What the player saw and heard of one vehicle, and what it left in the plug-in's memory.
struct Played {
    std::vector<std::string> calls;   // every native call, with its frame and arguments
    std::vector<std::string> world;   // every entity at the end: model, place, shown or not
    std::vector<std::string> voices;  // every voice: volumes and pitches as asked, starts
    bool seated = false;
    bool running = false;
    float memory = 0.0f;  // the vehicle's own memory that outlives it (see PlayCase)
    float revOffset = 0.0f;
};

std::string Show(const standin::Vec3& v) {
    std::ostringstream text;
    text << v.x << " " << v.y << " " << v.z;
    return text.str();
}

// A game folder with clips for every sound type the played vehicles use, so that the engine
// sound is heard.
std::string GameFolder() {
    const std::string folder = TestFolder("plugin-state");
    const std::string clips = folder + "/Kettlecoach";
    std::filesystem::create_directory(clips);
    for (const char* type : {"plane", "vintage", "heli", "bigtruck"}) {
        WriteBytes(clips + "/" + type + "idle.wav", MonoWav(8000, Tone(1.0, 8000, 110)));
        WriteBytes(clips + "/" + type + "start.wav", MonoWav(8000, Tone(0.3, 8000, 220)));
        WriteBytes(clips + "/" + type + "stop.wav", MonoWav(8000, Tone(0.3, 8000, 330)));
    }
    return folder;
}

// The plug-in opens its clips by path relative to the game's folder: the play runs in it.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// Spawns `vehicle` from the example file, takes the seat, then drives, turns, fires and looks
// aside for a few seconds, with the throttle held.
Played Play(const std::string& folder, const std::string& vehicle, float (*memory)()) {
    const InFolder inGameFolder(folder);
    standin::Session session;
    VehicleConfig = LoadVehicleConfig(ADDON_EXAMPLE_CONFIG);
    spawnName = vehicle;
    session.world().camera.yaw = 40.0f;
    host::scriptRegister(&fakeModule, MenuSide);
    host::scriptRegisterAdditionalThread(&fakeModule, VehicleRoutine);

    Played played;
    EXPECT_TRUE(session.RunUntil([] { return ActiveVehicle.driverSeated; }, 400)) << vehicle;
    session.SetControl(standin::HashOfName("INPUT_SPRINT"), true);
    session.SetControl(standin::HashOfName("INPUT_MOVE_UP_ONLY"), true);
    EXPECT_TRUE(session.RunFrames(60));
    session.SetControl(standin::HashOfName("INPUT_MOVE_LEFT_ONLY"), true);
    session.TapControl(standin::HashOfName("INPUT_JUMP"));
    session.TapControl(standin::HashOfName("INPUT_ATTACK"));
    EXPECT_TRUE(session.RunFrames(60));
    played.seated = ActiveVehicle.driverSeated;
    played.running = ActiveVehicle.engineRunning;
    played.memory = memory();
    played.revOffset = revOffset;
    host::scriptUnregister(&fakeModule);
    EXPECT_TRUE(session.Failures().empty()) << session.Failures().front();

    for (const standin::NativeCallRecord& call : session.Calls()) {
        played.calls.push_back(call.TraceLine());
    }
    for (const auto& [handle, e] : session.world().entities.all) {
        played.world.push_back(std::to_string(handle) + " model " + std::to_string(e.model) +
                               " at " + Show(e.position) + " on " + std::to_string(e.attachedTo) +
                               " at " + Show(e.offset) + " turned " + Show(e.attachRotation) +
                               (e.visible ? "" : " hidden") + (e.exists ? "" : " gone"));
    }
    for (const standin::AudioVoiceRecord& voice : session.world().audio.voices) {
        std::ostringstream text;
        text << voice.starts << " starts, " << voice.stops << " stops; volumes";
        for (float volume : voice.volumes) {
            text << " " << volume;
        }
        text << "; pitches";
        for (float ratio : voice.frequencyRatios) {
            text << " " << ratio;
        }
        played.voices.push_back(text.str());
    }
    return played;
}

// Where two plays of the same vehicle part, or "" when they do not.
std::string Parting(const char* what, const std::vector<std::string>& first,
                    const std::vector<std::string>& again) {
    const auto [a, b] = std::mismatch(first.begin(), first.end(), again.begin(), again.end());
    if (a == first.end() && b == again.end()) {
        return "";
    }
    return std::string(what) + " " + std::to_string(a - first.begin()) + ": first " +
           (a == first.end() ? "(none)" : *a) + "\n  again " + (b == again.end() ? "(none)" : *b);
}

struct PlayCase {
    const char* name;
    const char* first;   // played, then again after the second
    const char* second;  // played in between
    // The first vehicle's own memory that outlives it, read after it was played: a value a
    // fresh load does not have, so that a reset which left it would show.
    float (*memory)();
};

void PrintTo(const PlayCase& c, std::ostream* out) {
    *out << c.name;
}

float PropellerAngle() {
    return propellerAngle;
}
float WheelSpin() {
    return wheelSpin;
}
float RotorSpeed() {
    return vehicleManager.rotorSpeed;
}
float TurretYaw() {
    return turretYaw;
}

class OneVehicleAfterAnother : public ::testing::TestWithParam<PlayCase> {
protected:
    void SetUp() override { ResetPluginState(); }
    void TearDown() override { ResetPluginState(); }
};

TEST_P(OneVehicleAfterAnother, EachIsPlayedAsOnAFreshLoad) {
    const PlayCase& c = GetParam();
    const std::string folder = GameFolder();
    const Played first = Play(folder, c.first, c.memory);
    ASSERT_TRUE(first.seated && first.running) << "the first vehicle is driven";
    // What a reset must take away: the vehicle's own memory, and the engine sound's.
    ASSERT_NE(first.memory, 0.0f);
    ASSERT_NE(first.revOffset, 0.0f);
    ASSERT_FALSE(first.voices.empty()) << "its engine is heard";

    ResetPluginState();
    const Played second = Play(folder, c.second, c.memory);
    ASSERT_TRUE(second.seated && second.running) << "the second vehicle is driven";
    ResetPluginState();
    const Played again = Play(folder, c.first, c.memory);

    EXPECT_EQ(Parting("call", first.calls, again.calls), "");
    EXPECT_EQ(Parting("entity", first.world, again.world), "");
    EXPECT_EQ(Parting("voice", first.voices, again.voices), "");
    EXPECT_EQ(again.memory, first.memory);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, OneVehicleAfterAnother,
    ::testing::Values(PlayCase{"PlaneThenCar", "Dawn Biplane", "Steam Roadster", PropellerAngle},
                      PlayCase{"CarThenPlane", "Steam Roadster", "Dawn Biplane", WheelSpin},
                      PlayCase{"HelicopterThenTank", "Skyhopper", "Iron Bastion", RotorSpeed},
                      PlayCase{"TankThenHelicopter", "Iron Bastion", "Skyhopper", TurretYaw}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen is asked for again, as a load asks: a reset in a world with another screen
// measures that one, and the text scale's screen width is read afresh on the next text.
TEST(PluginReset, MeasuresTheScreenAgain) {
    for (const int width : {1280, 1920}) {
        SCOPED_TRACE(width);
        standin::Options options;
        options.screenWidth = width;
        options.screenHeight = width * 9 / 16;
        options.windowWidth = 960;
        standin::Session session(options);
        session.world().allowCallsOutsideRoutines = true;
        ResetPluginState();
        EXPECT_EQ(screenWidth, static_cast<float>(width));
        EXPECT_FLOAT_EQ(rowHeight, 0.05f * static_cast<float>(width * 9 / 16));
        EXPECT_EQ(gameWindowWidth, width) << "the window is measured by the menu routine";
        MeasureGameWindow();
        EXPECT_EQ(gameWindowWidth, 960);
        // 22 at the screen's width, scaled to the window's.
        DrawText("x", kFontBody, 0, 0, 0, 0, kJustifyLeft, 22, 98.0f, 253.0f, 0);
        const auto markups = session.CallsTo(static_cast<std::uint64_t>(Native::VAR_STRING));
        ASSERT_FALSE(markups.empty());
        const std::string size = "SIZE='" + std::to_string(22 * 960 / width) + "'";
        EXPECT_NE(markups.back()->Arguments()[2].get<std::string>().find(size), std::string::npos)
            << markups.back()->Arguments()[2];
    }
    ResetPluginState();
}

}  // namespace unit_plugin_state
}  // namespace test
