// The audio engine as the plug-in starts it in a session: once, from the menu routine, and
// never in the way of the menu when it cannot be made.
#include <gtest/gtest.h>

#include <sstream>

#include "PluginSession.h"
#include "script/ScriptRunner.h"

namespace test {
namespace {

std::vector<std::string> CallNames(const standin::AudioRecord& audio) {
    std::vector<std::string> names;
    for (const auto& call : audio.calls) {
        names.push_back(call.name);
    }
    return names;
}

class Audio : public PluginSession {
protected:
    // Loads with the engine answering as told, then lets the routines start.
    void StartWith(std::int32_t engineResult, std::int32_t masteringVoiceResult) {
        standin::Options options;
        options.configFile = ADDON_EXAMPLE_CONFIG;
        session = std::make_unique<standin::Session>(options);
        // Both answers must be in place before the frame that asks for them.
        audio().engineResult = engineResult;
        audio().masteringVoiceResult = masteringVoiceResult;
        ASSERT_TRUE(session->Load(ADDON_PLUGIN_PATH));
        EXPECT_TRUE(audio().calls.empty()) << "the library entry must leave the engine alone";
        Frames(1);
    }
    standin::AudioRecord& audio() { return session->world().audio; }
};

TEST_F(Audio, EngineAndMasteringVoiceAreMadeOnceWhenTheMenuRoutineStarts) {
    StartWith(0, 0);
    EXPECT_EQ(CallNames(audio()),
              (std::vector<std::string>{"XAudio2Create", "CreateMasteringVoice"}));
    ASSERT_EQ(audio().engines.size(), 1u);
    EXPECT_EQ(audio().engines[0].flags, 0u);
    EXPECT_EQ(audio().engines[0].processor, 1u);
    EXPECT_EQ(audio().CountMasteringVoices(), 1);

    // A session's worth of frames and menu use makes nothing more.
    PressF7();
    Select();
    Back();
    Frames(30);
    EXPECT_EQ(audio().calls.size(), 2u);
    EXPECT_EQ(audio().CountMasteringVoices(), 1);
    EXPECT_EQ(audio().masteringVoices[0].streamCategory, 6u);
}

TEST_F(Audio, ScriptsExpectTheEngineAndItsMasteringVoice) {
    StartWith(0, standin::kAudioFailed);
    std::string error;
    const auto script = standin::ParseScript(
        "expect audio engine\nexpect audio mastering-voice\nexpect no-audio mastering-voice\n",
        error);
    ASSERT_TRUE(script) << error;
    std::ostringstream log;
    standin::ScriptRun run;
    run.log = &log;
    // A failed check neither makes RunScript return false nor stops the script; it shows in the
    // count and the log.
    EXPECT_TRUE(standin::RunScript(*script, *session, run)) << log.str();
    EXPECT_EQ(run.checksPassed, 2) << log.str();
    EXPECT_NE(log.str().find("CHECK FAILED: line 2: audio mastering-voice"), std::string::npos);

    EXPECT_FALSE(standin::ParseScript("expect audio speakers\n", error));
    // rfind from position 0 can match only at the start, so 0 means the error begins with this
    // text.
    EXPECT_EQ(error.rfind("line 1: unknown audio expectation \"speakers\"", 0), 0u) << error;
}

struct Failure {
    const char* name;
    std::int32_t engineResult;
    std::int32_t masteringVoiceResult;
    // Ends with the call that failed: without an engine no mastering voice is asked for, so the
    // list has one name; without a device it has two.
    std::vector<std::string> calls;
    const char* why;  // the one line the player gets
};

void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.name;
}

class AudioFailure : public Audio, public ::testing::WithParamInterface<Failure> {};

TEST_P(AudioFailure, LeavesTheMenuWorkingSilently) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Output is captured before this, so that a complaint from loading or from the first frame is
    // kept.
    StartWith(GetParam().engineResult, GetParam().masteringVoiceResult);
    Frames(2);
    EXPECT_EQ(CallNames(audio()), GetParam().calls);
    // A failed CreateMasteringVoice is in the call list but is not counted as a voice.
    EXPECT_EQ(audio().CountMasteringVoices(), 0);

    PressF7();
    EXPECT_EQ(Title(), "ADDON VEHICLES");
    Select();  // "Spawn Vehicle"
    Select();  // "Car"
    ASSERT_EQ(Title(), "CAR");
    Select();  // the first car: once it is built the menu is back on the root page
    FramesUntil([&] { return Title() == "ADDON VEHICLES"; }, 200, "the root page");
    PressF7();
    EXPECT_FALSE(MenuShown());

    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Vehicle selected: Steam Roadster"), std::string::npos) << out;
    // The whole of stderr is compared, so a second complaint or any other line fails the test.
    EXPECT_EQ(err, std::string("AddonVehicles: no sound: ") + GetParam().why +
                       "; the vehicles run silently\n")
        << "one line says why, once";
    EXPECT_EQ(audio().calls.size(), GetParam().calls.size()) << "and not tried again";
}

INSTANTIATE_TEST_SUITE_P(
    Audio, AudioFailure,
    ::testing::Values(
        Failure{"NoEngine",
                standin::kAudioFailed,
                0,
                {"XAudio2Create"},
                "XAudio2 could not create an engine (error 0x80004005)"},
        // As Windows answers without xaudio2_9.dll, and with one that lacks the entry.
        Failure{"NoLibrary",
                static_cast<std::int32_t>(0x8007007Eu),
                0,
                {"XAudio2Create"},
                "xaudio2_9.dll could not be loaded (error 0x8007007E)"},
        Failure{"NoEntry",
                static_cast<std::int32_t>(0x8007007Fu),
                0,
                {"XAudio2Create"},
                "xaudio2_9.dll has no XAudio2 entry to create an engine (error 0x8007007F)"},
        Failure{"NoDevice",
                0,
                standin::kAudioFailed,
                {"XAudio2Create", "CreateMasteringVoice"},
                "XAudio2 found no sound device to play on (error 0x80004005)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
