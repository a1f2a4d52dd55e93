// The engine sound controller called directly: the idle loop's volume and pitch at the
// numbers, and the steps of the state machine that do not wait (the ones that do are played
// in tests/plugin/engine_sound_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "SoundFiles.h"
#include "UnitSession.h"
#include "audio/EngineSound.h"
#include "content/Settings.h"
#include "vehicle/VehicleState.h"

namespace test {
namespace unit_sound_controller {

// Handed to Hold, null releases every control and presses none; the trace text shows it as "-".
constexpr const char* kNone = nullptr;

// The pitch the idle loop is tuned to: 7 semitones for every 30 metres a second.
double Ratio(double x) {
    // The exponent counts octaves, 12 semitones each: x = 30 gives 2^(7/12), about 1.498, and x =
    // 0 gives 1, the clip's own pitch. Nothing is clamped, so x = 90 gives 2^1.75, about 3.36.
    return std::pow(2.0, x / 30.0 * 7.0 / 12.0);
}

class SoundController : public UnitSession {
protected:
    void SetUp() override {
        UnitSession::SetUp();
        ActiveVehicle.vehicle =
            World()
                .entities.Create(standin::EntityKind::Vehicle, standin::HashOfName("cart01"), {})
                .handle;
        ActiveVehicle.kind = VehicleKind::Car;
        ActiveVehicle.driverSeated = true;
        ActiveVehicle.engineRunning = true;
        StartAudio();
    }
    standin::World& World() { return session->world(); }
    standin::AudioRecord& audio() { return World().audio; }

    // The player stands `distance` metres from the vehicle.
    void Away(float distance) {
        // The vehicle is moved, not the player, so the argument is the true distance only while
        // the player stands at the origin.
        World().entities.Find(ActiveVehicle.vehicle)->position = {0, distance, 0};
    }
    void Hold(const char* control) {
        // Everything is released first, or a control held for an earlier table row would still
        // count in the next one.
        for (auto& [hash, state] : World().input.controls) {
            state.held = false;
        }
        if (control != nullptr) {
            World().input.Control(standin::HashOfName(control)).held = true;
        }
    }
    // A voice held as the idle loop's, made outside the sound bank.
    standin::AudioVoiceRecord& HeldVoice() {
        // 16-bit mono PCM at 8000 samples a second: 2 bytes a block, hence 16000 bytes a second.
        // The fields have to agree with each other.
        const host::WaveFormat format{host::kWaveFormatPcm, 1, 8000, 16000, 2, 16, 0};
        host::AudioSourceVoice voice = nullptr;
        EXPECT_EQ(host::CreateSourceVoice(EngineSound.xaudio, &voice, &format, 0, 2.0f), 0);
        EngineSound.voice = voice;
        // The record just created is the last in the list; the reference lets a test read what the
        // controller later does to this voice.
        return audio().voices.back();
    }
};

TEST_F(SoundController, TheIdleLoopFollowsDistanceSpeedAndThrottle) {
    // NaN marks the rows where no pitch may be set. It compares unequal even to itself, so the
    // loop has to test for it with std::isnan.
    const float kUnset = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* type;
        float distance;
        float speed;
        const char* throttle;
        bool seated;
        // The offset carries over between frames, so each row states where it starts. In the far
        // rows it must stay as it was: 5 remains 5 instead of easing to 4.5.
        float revBefore;
        float volume;
        double ratio;  // NaN: not set
        float revAfter;
    };
    // The near rows fit x = speed + eased rev offset, with volume x / 300 held between the
    // distance fade and 0.2: a car at 54 gives 0.18. The fade starts at 0.15, so a car at 20
    // metres has 0.15 - 20 * 0.006 = 0.03 and a plane 0.15 - 20 * 0.003 = 0.09. The throttle's
    // target is 12 for car and bike, 8 for plane and osprey. For car and bike it is 0 from 20 m/s
    // up: the car at 20 eases from 10 to 9, while the bike at 19.9 still climbs from 2 to 3.
    const Case cases[] = {
        // Beyond 15 metres only the distance fade: 0.006 a metre near the ground, else 0.003.
        {"car", 20.0f, 0.0f, kNone, true, 5.0f, 0.03f, kUnset, 5.0f},
        {"car", 25.0f, 0.0f, kNone, true, 0.0f, 0.0f, kUnset, 0.0f},
        {"bike", 40.0f, 10.0f, "INPUT_SPRINT", true, 0.0f, 0.0f, kUnset, 0.0f},
        {"boat", 20.0f, 0.0f, kNone, true, 0.0f, 0.03f, kUnset, 0.0f},
        {"tank", 20.0f, 0.0f, kNone, true, 0.0f, 0.03f, kUnset, 0.0f},
        {"plane", 20.0f, 0.0f, kNone, true, 0.0f, 0.09f, kUnset, 0.0f},
        {"heli", 20.0f, 0.0f, kNone, true, 0.0f, 0.09f, kUnset, 0.0f},
        {"plane", 50.0f, 0.0f, kNone, true, 0.0f, 0.0f, kUnset, 0.0f},
        // At 15 metres still near: the volume never falls below the fade, the pitch follows.
        {"car", 15.0f, 0.0f, kNone, true, 0.0f, 0.06f, 1.0, 0.0f},
        {"car", 0.0f, 0.0f, kNone, true, 0.0f, 0.15f, 1.0, 0.0f},
        {"car", 0.0f, 30.0f, kNone, true, 0.0f, 0.15f, Ratio(30.0), 0.0f},
        {"car", 0.0f, 45.0f, kNone, true, 0.0f, 0.15f, Ratio(45.0), 0.0f},
        {"car", 0.0f, 54.0f, kNone, true, 0.0f, 0.18f, Ratio(54.0), 0.0f},
        {"car", 0.0f, 90.0f, kNone, true, 0.0f, 0.2f, Ratio(90.0), 0.0f},  // ratio over 2 as is
        // The throttle eases the rev offset a tenth of the way to its target each frame.
        {"car", 0.0f, 0.0f, "INPUT_SPRINT", true, 0.0f, 0.15f, Ratio(1.2), 1.2f},
        {"car", 0.0f, 0.0f, "INPUT_MOVE_UP_ONLY", true, 0.0f, 0.15f, Ratio(1.2), 1.2f},
        {"bike", 0.0f, 19.9f, "INPUT_SPRINT", true, 2.0f, 0.15f, Ratio(19.9 + 3.0), 3.0f},
        {"bike", 0.0f, 25.0f, "INPUT_SPRINT", true, 12.0f, 0.15f, Ratio(35.8), 10.8f},
        {"car", 0.0f, 20.0f, "INPUT_SPRINT", true, 10.0f, 0.15f, Ratio(29.0), 9.0f},
        {"plane", 0.0f, 0.0f, "INPUT_SPRINT", true, 0.0f, 0.15f, Ratio(0.8), 0.8f},
        {"osprey", 0.0f, 40.0f, "INPUT_MOVE_UP_ONLY", true, 8.0f, 0.16f, Ratio(48.0), 8.0f},
        // Out of the seat the throttle revs nothing.
        {"car", 0.0f, 0.0f, "INPUT_SPRINT", false, 12.0f, 0.15f, Ratio(10.8), 10.8f},
        {"plane", 0.0f, 0.0f, "INPUT_SPRINT", false, 0.0f, 0.15f, 1.0, 0.0f},
        // Other controls are no throttle.
        {"car", 0.0f, 0.0f, "INPUT_JUMP", true, 10.0f, 0.15f, Ratio(9.0), 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " at " << c.distance << " m, " << c.speed
                                          << " m/s, " << (c.throttle ? c.throttle : "-")
                                          << (c.seated ? ", seated" : ", not seated"));
        ActiveVehicle.kind = KindOfType(c.type);
        ActiveVehicle.currentSpeed = c.speed;
        ActiveVehicle.driverSeated = c.seated;
        revOffset = c.revBefore;
        Away(c.distance);
        Hold(c.throttle);
        // A new voice for each row keeps its lists down to what this single update sets, which the
        // size checks below rely on.
        standin::AudioVoiceRecord& voice = HeldVoice();
        UpdateIdleVoice();
        // Fatal on failure, because the next line indexes the first element.
        ASSERT_EQ(voice.volumes.size(), 1u);
        EXPECT_NEAR(voice.volumes[0], c.volume, 1e-6);
        if (std::isnan(c.ratio)) {
            EXPECT_TRUE(voice.frequencyRatios.empty());
        } else {
            ASSERT_EQ(voice.frequencyRatios.size(), 1u);
            EXPECT_NEAR(voice.frequencyRatios[0], c.ratio, 1e-5);
        }
        EXPECT_NEAR(revOffset, c.revAfter, 1e-5);
    }
}

TEST_F(SoundController, HoldingTheThrottleStillRevsTowardsItsPitchAtTheFadeVolume) {
    standin::AudioVoiceRecord& voice = HeldVoice();
    Hold("INPUT_SPRINT");
    // After 120 frames the remaining gap is 12 * 0.9^120, about 0.00004, well inside the tolerance
    // of 0.001.
    for (int frame = 0; frame < 120; ++frame) {
        UpdateIdleVoice();
    }
    EXPECT_NEAR(revOffset, 12.0f, 1e-3);
    EXPECT_NEAR(voice.frequencyRatios.back(), std::pow(2.0, 12.0 / 30.0 * 7.0 / 12.0), 1e-5);
    EXPECT_GT(voice.frequencyRatios.back(), 1.17f);
    EXPECT_NEAR(voice.volumes.back(), 0.15f, 1e-6) << "the speed term reaches only 0.04";
    // Each frame closes a tenth of the gap.
    EXPECT_NEAR(voice.frequencyRatios[1], Ratio(12.0 * (1.0 - 0.9 * 0.9)), 1e-5);
}

// HeldVoice is not called here. The offset still eases from 0 by a tenth of 12, so the revs do not
// depend on a voice being there.
TEST_F(SoundController, WithoutAVoiceNothingIsSetAndTheRevOffsetStillMoves) {
    Hold("INPUT_SPRINT");
    UpdateIdleVoice();
    EXPECT_EQ(audio().CountCalls("SetVolume") + audio().CountCalls("SetFrequencyRatio"), 0);
    EXPECT_NEAR(revOffset, 1.2f, 1e-6);
}

TEST_F(SoundController, IdleVolumeNeverFallsBelowTheFadeNorRisesAboveTheCeiling) {
    Away(10.0f);  // fade 0.09 for a car
    struct Case {
        float x;
        float volume;
    };
    // At 27 the speed term, 27 / 300, just equals the fade of 0.09; at 60 it reaches the ceiling.
    // A negative or NaN input must end at the fade, so the order of the comparisons inside
    // IdleVolume matters.
    for (const Case c :
         {Case{0.0f, 0.09f}, Case{27.0f, 0.09f}, Case{30.0f, 0.1f}, Case{57.0f, 0.19f},
          Case{60.0f, 0.2f}, Case{500.0f, 0.2f}, Case{-30.0f, 0.09f},
          Case{std::numeric_limits<float>::quiet_NaN(), 0.09f}}) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(IdleVolume(c.x), c.volume, 1e-6);
    }
}

// The steps that end the idle loop, played in a game folder with the vintage clips.
class Stopping : public SoundController {
protected:
    void SetUp() override {
        SoundController::SetUp();
        // Saved before the change below, since the working directory belongs to the whole process
        // and TearDown has to put it back.
        previous = std::filesystem::current_path();
        const std::string game = TestFolder("stopping");
        std::filesystem::create_directory(game + "/Kettlecoach");
        // 0.3 s at 8000 samples a second is 2400 samples, or 4800 bytes at 16 bits: the size by
        // which the stop clip is recognised later.
        WriteBytes(game + "/Kettlecoach/vintagestop.wav", MonoWav(8000, Tone(0.3, 8000, 200)));
        // The clip's path is relative to the game folder, so it resolves only from inside it.
        std::filesystem::current_path(game);
        ActiveVehicle.soundType = "vintage";
        // The loop as the start left it.
        idle = &HeldVoice();
        EngineSound.idleStarted = true;
        ::testing::internal::CaptureStdout();
    }
    void TearDown() override {
        // The capture must be ended exactly once, by Said or here; GoogleTest aborts if a second
        // stdout capture begins while one is open.
        if (!stdoutTaken) {
            ::testing::internal::GetCapturedStdout();
        }
        std::filesystem::current_path(previous);
        SoundController::TearDown();
    }
    // Call at most once in a test, after the last step whose output matters, because it ends the
    // capture.
    std::string Said() {
        stdoutTaken = true;
        return ::testing::internal::GetCapturedStdout();
    }

    std::filesystem::path previous;
    standin::AudioVoiceRecord* idle = nullptr;
    bool stdoutTaken = false;
};

TEST_F(Stopping, SwitchingSoundsOffEndsTheLoopOnceWithoutAStopClip) {
    playSounds = false;
    // The first frame does the work; the other two show that the message and the stop are not
    // repeated.
    for (int frame = 0; frame < 3; ++frame) {
        UpdateEngineSound();
    }
    EXPECT_EQ(Said(), "playSounds is false. Stopping engine idle sound.\n");
    EXPECT_EQ(idle->stops, 1);
    EXPECT_TRUE(idle->destroyed);
    EXPECT_EQ(EngineSound.voice, nullptr);
    EXPECT_FALSE(EngineSound.idleStarted);
    EXPECT_EQ(audio().voices.size(), 1u) << "no stop clip";
    EXPECT_TRUE(session->CallsTo(0xFE99B66D079CF6BC).empty()) << "the guarded controls untouched";
}

TEST_F(Stopping, TheEngineStoppingEndsTheLoopAndPlaysTheStopClipOnce) {
    ActiveVehicle.engineRunning = false;
    for (int frame = 0; frame < 3; ++frame) {
        UpdateEngineSound();
    }
    EXPECT_EQ(Said(), "Vehicle no longer detected. Stopping engine idle sound.\n");
    EXPECT_TRUE(idle->destroyed);
    EXPECT_FALSE(EngineSound.idleStarted);
    ASSERT_EQ(audio().voices.size(), 2u);
    const standin::AudioVoiceRecord& stop = audio().voices[1];
    // The clip's voice takes the place of the idle loop's, and the two later frames neither
    // restart nor destroy it.
    EXPECT_EQ(EngineSound.voice, stop.handle);
    EXPECT_EQ(stop.volumes, std::vector<float>{0.25f});
    EXPECT_EQ(stop.buffers.at(0).description.audioBytes, 4800u);
    EXPECT_EQ(stop.starts, 1);
    EXPECT_FALSE(stop.destroyed) << "a clip plays to its end";
}

TEST_F(Stopping, AnEngineOffThatNeverStartedPlaysNothing) {
    // Only the flag is cleared and the voice stays held, which shows that the flag, not the voice,
    // decides whether there is a loop to end.
    EngineSound.idleStarted = false;
    ActiveVehicle.engineRunning = false;
    UpdateEngineSound();
    EXPECT_EQ(Said(), "");
    EXPECT_EQ(audio().voices.size(), 1u);
    EXPECT_FALSE(idle->destroyed);
    // Chosen every frame sounds are on.
    EXPECT_EQ(EngineSound.stopPath, "Kettlecoach\\vintagestop.wav");
}

}  // namespace unit_sound_controller
}  // namespace test
