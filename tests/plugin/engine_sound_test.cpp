// The engine sound as the player hears it: a car spawned from the menu starts its engine,
// the start clip plays and the idle loop follows 600 ms later; the engine key, the "Play
// Sounds" option and the guarded controls do what they say; and long sessions of starts,
// stops, unloads and loads keep the same few voices and samples alive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "PluginSession.h"
#include "SoundFiles.h"
#include "script/ScriptRunner.h"

namespace test {
namespace {

constexpr std::uint64_t kDisableControl = 0xFE99B66D079CF6BC;
constexpr std::uint64_t kEnableControl = 0x351220255D64C155;
constexpr std::uint32_t kGuarded[] = {0xD82E0BD2, 0x4A903C11, 0xE31C6A41};

// The clips tell themselves apart by their rates.
constexpr std::uint32_t kStartRate = 11025;
constexpr std::uint32_t kIdleRate = 8000;
constexpr std::uint32_t kStopRate = 16000;

const char kStarting[] = "Vehicle detected. Starting engine idle sound.\n";
const char kStopping[] = "Vehicle no longer detected. Stopping engine idle sound.\n";
const char kSoundsOff[] = "playSounds is false. Stopping engine idle sound.\n";
const char kGuardPressed[] = "Disabled key pressed. Volume set to 0.0, skipping updates.\n";

std::string SoundFolder() {
    const std::string folder = TestFolder("engine-sounds");
    WriteBytes(folder + "/vintagestart.wav", MonoWav(kStartRate, Tone(1.0, kStartRate, 90)));
    WriteBytes(folder + "/vintageidle.wav", MonoWav(kIdleRate, Tone(0.25, kIdleRate, 40)));
    WriteBytes(folder + "/vintagestop.wav", MonoWav(kStopRate, Tone(0.3, kStopRate, 60)));
    return folder;
}

class EngineSounds : public PluginSession {
protected:
    void SetUp() override { StartWith(0); }
    // Loads the plug-in with the engine answering as told when the menu routine starts it.
    void StartWith(std::int32_t engineResult,
                   standin::Recording recording = standin::Recording::All) {
        standin::Options options;
        options.soundFolder = SoundFolder();
        options.recording = recording;
        options.configFile = ADDON_EXAMPLE_CONFIG;
        session.reset();
        session = std::make_unique<standin::Session>(options);
        audio().engineResult = engineResult;
        ASSERT_TRUE(session->Load(ADDON_PLUGIN_PATH));
        Frames(1);
    }
    void TearDown() override {
        if (capturing) {
            Said();
        }
        PluginSession::TearDown();
    }

    void Listen() {
        ::testing::internal::CaptureStdout();
        capturing = true;
    }
    std::string Said() {
        capturing = false;
        return ::testing::internal::GetCapturedStdout();
    }
    // Spawns the car, a "vintage" one, with the player in its seat; closes the menu.
    void Spawn() {
        SpawnFromMenu(kCarRow, "Steam Roadster");
        PressF7();
    }
    // The idle loop's volume with the car standing and the player in the seat: the fade of
    // the seat's distance from the car's origin.
    float SeatedVolume() {
        standin::Entities& entities = session->world().entities;
        const standin::GameEntity& player = *entities.Find(entities.playerPed);
        const standin::Vec3 seat = entities.WorldPosition(player);
        const standin::Vec3 car = entities.WorldPosition(*entities.Find(player.inVehicle));
        const float distance = std::hypot(seat.x - car.x, seat.y - car.y, seat.z - car.z);
        EXPECT_LT(distance, 15.0f);
        return std::max(0.15f - distance * 0.006f, 0.0f);
    }
    void Tap(const char* control) {
        session->TapControl(standin::HashOfName(control));
        Frames(2);
    }
    void TogglePlaySounds() {
        PressF7();
        MoveTo("Vehicle Options");
        Select();
        MoveTo("Play Sounds");
        Select();
        Back();
        PressF7();
    }
    void UntilIdleLoops(int limit = 100) {
        FramesUntil([&] { return audio().LoopingSourceVoices() == 1; }, limit, "the idle loop");
    }

    standin::AudioRecord& audio() { return session->world().audio; }
    // The voices made at a rate, oldest first.
    std::vector<const standin::AudioVoiceRecord*> VoicesAt(std::uint32_t rate) {
        std::vector<const standin::AudioVoiceRecord*> found;
        for (const auto& voice : audio().voices) {
            if (voice.format.samplesPerSecond == rate) {
                found.push_back(&voice);
            }
        }
        return found;
    }
    // The frames in which the engine sound step disabled the guarded controls.
    std::vector<int> GuardFrames() {
        std::vector<int> frames;
        for (const auto* call : session->CallsTo(kDisableControl)) {
            if (Control(*call, 1) == kGuarded[0]) {
                frames.push_back(call->frame);
            }
        }
        return frames;
    }
    static std::uint32_t Control(const standin::NativeCallRecord& call, std::size_t slot) {
        return static_cast<std::uint32_t>(call.Slots()[slot]);
    }

    bool capturing = false;
};

TEST_F(EngineSounds, AStartingEnginePlaysTheStartClipThenLoopsTheIdleClip600msLater) {
    Listen();
    Spawn();
    UntilIdleLoops();
    Frames(5);
    EXPECT_EQ(Said(), std::string("Vehicle selected: Steam Roadster\n") + kStarting);

    ASSERT_EQ(VoicesAt(kStartRate).size(), 1u);
    ASSERT_EQ(VoicesAt(kIdleRate).size(), 1u);
    const standin::AudioVoiceRecord& start = *VoicesAt(kStartRate)[0];
    const standin::AudioVoiceRecord& idle = *VoicesAt(kIdleRate)[0];
    EXPECT_EQ(start.volumes.front(), 0.25f);
    EXPECT_EQ(start.buffers.at(0).description.loopCount, 0u);
    EXPECT_EQ(start.starts, 1);
    EXPECT_EQ(idle.buffers.at(0).description.loopCount, host::kAudioLoopInfinite);
    EXPECT_EQ(idle.buffers.at(0).description.flags, host::kAudioEndOfStream);
    EXPECT_EQ(idle.maxFrequencyRatio, 2.0f);
    EXPECT_EQ(idle.flags, 0u);
    EXPECT_EQ(idle.starts, 1);

    // The idle loop 600 ms after the start clip, the vehicle routine waiting in between.
    const std::uint32_t started = start.timeline.front().tick;
    const std::uint32_t looped = idle.timeline.front().tick;
    EXPECT_GE(looped - started, 600u);
    EXPECT_LT(looped - started, 600u + 16u);
    const auto guards = GuardFrames();
    ASSERT_GE(guards.size(), 2u);
    EXPECT_EQ(guards[0], start.timeline.front().frame);
    EXPECT_GE((guards[1] - guards[0]) * 16, 600) << "no engine sound step ran during the pause";

    // Standing still: the fade's volume and the plain pitch, every frame.
    EXPECT_NEAR(idle.volumes.back(), SeatedVolume(), 1e-5);
    ASSERT_FALSE(idle.frequencyRatios.empty());
    EXPECT_NEAR(idle.frequencyRatios.back(), 1.0f, 1e-6);
    EXPECT_GE(idle.volumes.size(), 6u) << "once as it starts, then every frame";
    EXPECT_FALSE(start.destroyed) << "still within its second";
    Frames(30);
    EXPECT_TRUE(start.destroyed) << "released once played";
    EXPECT_FALSE(idle.destroyed);
    EXPECT_EQ(audio().LiveAudioData(), 1u);
}

// The player rides in the car, so the idle loop stays at its near volume however far the
// drive goes; it fades only with the player's distance from the car.
TEST_F(EngineSounds, TheIdleLoopKeepsItsNearVolumeWhileThePlayerDrivesFar) {
    Spawn();
    UntilIdleLoops();
    const float seated = SeatedVolume();
    const standin::AudioVoiceRecord& idle = *VoicesAt(kIdleRate).at(0);
    const std::size_t from = idle.volumes.size();
    standin::Entities& entities = session->world().entities;
    const standin::GameEntity& player = *entities.Find(entities.playerPed);
    const standin::Vec3 start = entities.WorldPosition(player);
    session->SetControl(standin::HashOfName("INPUT_MOVE_UP_ONLY"), true);
    FramesUntil(
        [&] {
            const standin::Vec3 at = entities.WorldPosition(player);
            return std::hypot(at.x - start.x, at.y - start.y) >= 200.0f;
        },
        3000, "200 m driven");
    session->SetControl(standin::HashOfName("INPUT_MOVE_UP_ONLY"), false);
    ASSERT_GT(idle.volumes.size(), from + 100);
    for (std::size_t i = from; i < idle.volumes.size(); ++i) {
        ASSERT_GE(idle.volumes[i], seated - 1e-6f)
            << "set " << i - from << " frames into the drive";
    }
}

// Let go at speed, the engine's note falls with the speed as the game slows the car, and once
// the car rests it is the idle note again, as before the drive.
TEST_F(EngineSounds, LetGoTheNoteFallsWithTheSpeedBackToIdleAsTheCarComesToRest) {
    Spawn();
    UntilIdleLoops();
    const standin::AudioVoiceRecord& idle = *VoicesAt(kIdleRate).at(0);
    standin::Entities& entities = session->world().entities;
    const standin::GameEntity& car = *entities.Find(entities.Find(entities.playerPed)->inVehicle);
    const auto speed = [&] { return std::hypot(car.velocity.x, car.velocity.y, car.velocity.z); };
    session->SetControl(standin::HashOfName("INPUT_MOVE_UP_ONLY"), true);
    FramesUntil([&] { return speed() >= 25.0f; }, 1000, "25 m/s");
    session->SetControl(standin::HashOfName("INPUT_MOVE_UP_ONLY"), false);
    Frames(60);  // the throttle's own rise of the note fades first
    const std::size_t from = idle.frequencyRatios.size();
    FramesUntil([&] { return speed() == 0.0f; }, 3000, "the car at rest");
    Frames(60);
    ASSERT_GT(idle.frequencyRatios.size(), from + 1000);
    EXPECT_GT(idle.frequencyRatios[from], 1.3f) << "a higher note at 24 m/s";
    for (std::size_t i = from + 1; i < idle.frequencyRatios.size(); ++i) {
        ASSERT_LE(idle.frequencyRatios[i], idle.frequencyRatios[i - 1]) << i - from;
    }
    EXPECT_NEAR(idle.frequencyRatios.back(), 1.0f, 1e-4f) << "the idle note at rest";
}

TEST_F(EngineSounds, TheEngineKeyStopsTheLoopWithTheStopClipAndStartsItAgain) {
    Spawn();
    UntilIdleLoops();
    Listen();
    Tap("INPUT_REVEAL_HUD");
    Frames(3);
    EXPECT_EQ(Said(), kStopping);
    const standin::AudioVoiceRecord& idle = *VoicesAt(kIdleRate).at(0);
    EXPECT_EQ(idle.stops, 1);
    EXPECT_TRUE(idle.destroyed);
    ASSERT_EQ(VoicesAt(kStopRate).size(), 1u);
    const standin::AudioVoiceRecord& stop = *VoicesAt(kStopRate)[0];
    EXPECT_EQ(stop.volumes, std::vector<float>{0.25f});
    EXPECT_EQ(stop.starts, 1);
    EXPECT_EQ(stop.buffers.at(0).description.loopCount, 0u);
    EXPECT_EQ(audio().LoopingSourceVoices(), 0);

    Listen();
    Tap("INPUT_REVEAL_HUD");
    UntilIdleLoops();
    EXPECT_EQ(Said(), kStarting);
    EXPECT_EQ(VoicesAt(kStartRate).size(), 2u);
    EXPECT_EQ(VoicesAt(kIdleRate).size(), 2u);
    EXPECT_EQ(VoicesAt(kStopRate).size(), 1u);
}

// Delete Vehicle with the engine running: the vehicle's own stop clip, by its sound type.
TEST_F(EngineSounds, DeleteVehicleWithTheEngineRunningPlaysItsOwnStopClip) {
    Spawn();
    UntilIdleLoops();
    Listen();
    DeleteFromMenu();
    Frames(3);
    EXPECT_EQ(Said(), kStopping);
    ASSERT_EQ(VoicesAt(kStopRate).size(), 1u) << "the vintage stop clip";
    EXPECT_EQ(VoicesAt(kStopRate)[0]->starts, 1);
    EXPECT_EQ(audio().LoopingSourceVoices(), 0);
}

TEST_F(EngineSounds, PlaySoundsOffEndsTheLoopSilentlyAndOnStartsItAgain) {
    Spawn();
    UntilIdleLoops();
    Listen();
    TogglePlaySounds();
    Frames(20);
    EXPECT_EQ(Said(), kSoundsOff);
    EXPECT_TRUE(VoicesAt(kIdleRate).at(0)->destroyed);
    EXPECT_TRUE(VoicesAt(kStopRate).empty()) << "no stop clip";
    const auto guardsWhileOff = GuardFrames().size();
    Frames(10);
    EXPECT_EQ(GuardFrames().size(), guardsWhileOff) << "the guarded controls left alone";

    Listen();
    TogglePlaySounds();
    UntilIdleLoops();
    EXPECT_EQ(Said(), kStarting);
    EXPECT_EQ(VoicesAt(kStartRate).size(), 2u);
}

// Each guarded control (P, Esc, M) also opens the game's pause menu or map, which the game
// reads once the step has enabled the controls again: the press mutes the loop and stalls the
// vehicle routine for 500 ms as ever, the loop stays silent while the menu is open, and the
// press that closes it brings the loop back at its volume in the next frame.
TEST_F(EngineSounds, AGuardedControlMutesTheLoopAndStallsTheVehicleRoutine500ms) {
    constexpr std::uint64_t kPauseMenuActive = 0x535384D6067BA42E;
    Spawn();
    UntilIdleLoops();
    Frames(30);
    const standin::AudioVoiceRecord& idle = *VoicesAt(kIdleRate).at(0);
    for (std::uint32_t control : kGuarded) {
        SCOPED_TRACE(control);
        Listen();
        session->TapControl(control);
        const std::size_t enablesBefore = session->CallsTo(kEnableControl).size();
        Frames(1);
        const int pressed = session->world().frame;
        EXPECT_EQ(idle.volumes.back(), 0.0f);
        const auto enables = session->CallsTo(kEnableControl);
        ASSERT_EQ(enables.size(), enablesBefore + 3);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Control(*enables[enablesBefore + i], 1), kGuarded[i]);
        }
        EXPECT_TRUE(session->world().frontend.Active()) << "the game read the press";
        Frames(40);
        EXPECT_EQ(Said(), kGuardPressed);
        // The next frame of the step comes after the 500 ms pause (16 ms frames).
        const auto asked = session->CallsTo(kPauseMenuActive);
        const auto next = std::find_if(asked.begin(), asked.end(),
                                       [&](const auto* call) { return call->frame > pressed; });
        ASSERT_NE(next, asked.end());
        EXPECT_GE(((*next)->frame - pressed) * 16, 500);
        EXPECT_LE(((*next)->frame - pressed) * 16, 500 + 2 * 16);
        EXPECT_FALSE(idle.playing) << "silent while the menu is open";

        session->TapControl(control);
        Frames(2);
        EXPECT_FALSE(session->world().frontend.Active());
        EXPECT_TRUE(idle.playing);
        EXPECT_NEAR(idle.volumes.back(), SeatedVolume(), 1e-5) << "the next frame restores it";
        EXPECT_FALSE(idle.destroyed);
    }
    EXPECT_EQ(VoicesAt(kStartRate).size(), 1u) << "the loop was never restarted";
}

// The game's scripts run on while its pause menu is open, and the plug-in's voices are its
// own: idling, then 3 s in the pause menu, then back. Nothing is heard from the moment the
// menu opens until it closes; then the same loop plays on at its volume and pitch.
TEST_F(EngineSounds, ThePauseMenuSilencesTheEngineUntilItClosesAndTheLoopComesBack) {
    Spawn();
    UntilIdleLoops();
    Frames(30);
    const standin::AudioVoiceRecord& idle = *VoicesAt(kIdleRate).at(0);
    const float volume = idle.volumes.back();
    const float ratio = idle.frequencyRatios.back();
    const std::uint32_t pause = standin::HashOfName("INPUT_FRONTEND_PAUSE");

    session->TapControl(pause);
    Frames(1);
    ASSERT_TRUE(session->world().frontend.Active());
    const std::uint32_t opened = session->world().tick;
    const int openedFrame = session->world().frame;
    Frames(3 * 63);
    ASSERT_TRUE(session->world().frontend.Active());
    // The vehicle routine ran on meanwhile, asking the game whether its menu is still open.
    const auto asked = session->CallsTo(0x535384D6067BA42E);
    ASSERT_FALSE(asked.empty());
    EXPECT_GT(asked.back()->frame, openedFrame + 150) << "the routine kept asking the pause menu";
    session->TapControl(pause);
    Frames(1);
    ASSERT_FALSE(session->world().frontend.Active());
    const std::uint32_t closed = session->world().tick;
    Frames(31);

    const std::vector<std::int16_t> during = standin::MixVoices(audio(), opened, closed, 8000);
    ASSERT_FALSE(during.empty());
    EXPECT_TRUE(std::all_of(during.begin(), during.end(), [](std::int16_t s) { return s == 0; }))
        << "the engine was heard in the pause menu";
    const std::vector<std::int16_t> after =
        standin::MixVoices(audio(), closed + 16, session->world().tick, 8000);
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](std::int16_t s) { return s != 0; }))
        << "the loop is heard again once the menu closes";
    EXPECT_FALSE(idle.destroyed);
    EXPECT_TRUE(idle.playing);
    EXPECT_EQ(idle.volumes.back(), volume);
    EXPECT_EQ(idle.frequencyRatios.back(), ratio);
    EXPECT_EQ(VoicesAt(kIdleRate).size(), 1u) << "the same loop, not a new one";
    EXPECT_EQ(VoicesAt(kStartRate).size(), 1u) << "no second start";
}

// What session scripts ask of the voices: one alive, one playing, the idle loop.
TEST_F(EngineSounds, ScriptsSeeTheVoicesPlayAndTheLoopGo) {
    auto play = [&](const std::string& text) {
        std::string error;
        const auto script = standin::ParseScript(text, error);
        EXPECT_TRUE(script) << error;
        std::ostringstream log;
        standin::ScriptRun run;
        run.log = &log;
        EXPECT_TRUE(standin::RunScript(*script, *session, run)) << log.str();
        EXPECT_EQ(run.checksFailed, 0) << log.str();
        return run.checksPassed;
    };
    EXPECT_EQ(play("expect no-audio source-voice\nexpect no-audio playing\n"), 2);
    Spawn();
    UntilIdleLoops();
    EXPECT_EQ(play("expect audio source-voice\nexpect audio playing\nexpect audio looping\n"), 3);
    Tap("INPUT_REVEAL_HUD");
    EXPECT_EQ(play("expect audio playing\nexpect no-audio looping\n"), 2);  // the stop clip
    Frames(80);
    EXPECT_EQ(play("expect no-audio source-voice\n"), 1);
}

TEST_F(EngineSounds, WithoutAnEngineTheMessagesComeAndNothingPlays) {
    StartWith(standin::kAudioFailed);
    Frames(1);
    Listen();
    Spawn();
    Frames(60);
    Tap("INPUT_REVEAL_HUD");
    Frames(5);
    EXPECT_EQ(Said(), std::string("Vehicle selected: Steam Roadster\n") + kStarting + kStopping);
    EXPECT_TRUE(audio().voices.empty());
    EXPECT_EQ(audio().LiveAudioData(), 0u);
}

// The host ends the routines from inside the library entry's detach; the voices then playing
// are left to the next load, which ends them before anything else.
TEST_F(EngineSounds, AnUnloadDuringTheStartPauseLeavesItsClipToTheNextLoad) {
    Spawn();
    FramesUntil([&] { return VoicesAt(kStartRate).size() == 1; }, 50, "the start clip");
    Frames(5);
    ASSERT_TRUE(VoicesAt(kIdleRate).empty()) << "still in the pause";
    session->Unload();
    EXPECT_TRUE(session->Failures().empty()) << "no audio call from the detach";
    EXPECT_EQ(audio().LiveSourceVoices(), 1);
    ASSERT_TRUE(session->Load(ADDON_PLUGIN_PATH));
    Frames(1);
    EXPECT_EQ(audio().LiveSourceVoices(), 0);
    EXPECT_EQ(audio().LiveAudioData(), 0u);
    EXPECT_EQ(audio().engines.size(), 1u);
    EXPECT_EQ(audio().CountMasteringVoices(), 1);
}

TEST_F(EngineSounds, AThousandStartsAndStopsKeepTheSameFewVoicesAndSamples) {
    StartWith(0, standin::Recording::None);
    Spawn();
    UntilIdleLoops();
    session->SetFrameStep(50);
    Listen();
    for (int cycle = 0; cycle < 1000; ++cycle) {
        Tap("INPUT_REVEAL_HUD");  // off: the stop clip
        Frames(2);
        Tap("INPUT_REVEAL_HUD");  // on: the start clip, the pause, the idle loop
        Frames(14);
        ASSERT_EQ(audio().LoopingSourceVoices(), 1) << "cycle " << cycle;
        ASSERT_LE(audio().LiveSourceVoices(), 3) << "cycle " << cycle;
        ASSERT_EQ(audio().LiveAudioData(), static_cast<std::size_t>(audio().LiveSourceVoices()));
    }
    Said();
    EXPECT_EQ(VoicesAt(kIdleRate).size(), 1001u);
    EXPECT_EQ(VoicesAt(kStopRate).size(), 1000u);
    EXPECT_EQ(audio().engines.size(), 1u);
    // Once the last clips have played, only the loop is left.
    Frames(20);
    EXPECT_EQ(audio().LiveSourceVoices(), 1);
    EXPECT_EQ(audio().LiveAudioData(), 1u);
}

TEST_F(EngineSounds, AHundredUnloadsAndLoadsKeepOneEngineAndEndWhatEachLeft) {
    StartWith(0, standin::Recording::None);
    for (int cycle = 0; cycle < 100; ++cycle) {
        Spawn();
        UntilIdleLoops();
        session->Unload();
        ASSERT_TRUE(session->Failures().empty()) << session->Failures().front();
        ASSERT_GE(audio().LiveSourceVoices(), 1) << "left playing";
        ASSERT_TRUE(session->Load(ADDON_PLUGIN_PATH));
        Frames(1);
        ASSERT_EQ(audio().LiveSourceVoices(), 0) << "cycle " << cycle;
        ASSERT_EQ(audio().LiveAudioData(), 0u) << "cycle " << cycle;
    }
    EXPECT_EQ(audio().engines.size(), 1u);
    EXPECT_EQ(audio().CountMasteringVoices(), 1);
    EXPECT_EQ(VoicesAt(kIdleRate).size(), 100u);
}

}  // namespace
}  // namespace test
