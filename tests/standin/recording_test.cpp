// How the session records native calls: the trace file's lines, the texts the plug-in
// pushed (valid only during the call) kept by the log, and how much of the session is kept.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TextFiles.h"
#include "host/Session.h"
#include "platform/Host.h"
#include "platform/Native.h"

namespace standin_recording {

// Only its address is used: it is the module handle passed when registering and again when
// unregistering.
int fakeModule;

TEST(Trace, OneLinePerCallWithTypedArgumentsAndResults) {
    const std::string path = ::testing::TempDir() + "/recording-trace.jsonl";
    std::string player;
    standin::Options options;
    options.traceFile = path;
    options.recording = standin::Recording::None;  // the trace does not need the records
    {
        // The block ends the session before the trace is read back, so the comparison does not
        // depend on when lines reach the file.
        standin::Session session(options);
        // These calls come from the test body, not from a registered routine; without this flag
        // the session refuses them.
        session.world().allowCallsOutsideRoutines = true;
        // Copied while the session lives, because the expected lines are built after it is gone.
        player = std::to_string(session.world().entities.playerPed);
        // 0.1f has no exact binary form, so the trace must write the float's shortest decimal,
        // 0.1, and not its widened double. Whole floats keep their point (1.0), which sets them
        // apart from the integers beside them.
        CallNative<Native::DRAW_SPRITE>("generic_textures", "tick", 0.265625f, 0.1f, -2.5f, 1.0f,
                                        0.0f, 255, 128, 0, -1, 0);
        CallNative<Native::GET_HASH_KEY>("INPUT_SPRINT");
        CallNative<Native::VAR_STRING>(10, "LITERAL_STRING", "a \"quoted\" text");
        CallNative<Native::GET_ENTITY_COORDS>(session.world().entities.playerPed, 0, 1);
        // An integer argument is traced as signed: 0x8FFC75D6 is 2415687126 unsigned, and less
        // 2^32 that gives -1879280170. The GET_HASH_KEY line shows the same bits as an unsigned
        // result.
        CallNative<Native::IS_CONTROL_PRESSED>(0, 0x8FFC75D6u);
        EXPECT_TRUE(session.Calls().empty());
        EXPECT_EQ(session.CallCount(), 5u);
    }
    // Lines are compared as text, so the order of the keys counts too. Frame 0 and "host" mark
    // calls made before any frame ran and outside the routines; a call without a result writes
    // null.
    EXPECT_EQ(
        test::Lines(test::ReadFile(path)),
        (std::vector<std::string>{
            R"({"frame":0,"routine":"host","hash":"0xC9884ECADE94CB34","name":"DRAW_SPRITE",)"
            R"("args":["generic_textures","tick",0.265625,0.1,-2.5,1.0,0.0,255,128,0,-1,0],)"
            R"("result":null})",
            R"({"frame":0,"routine":"host","hash":"0xFD340785ADF8CFB7","name":"GET_HASH_KEY",)"
            R"("args":["INPUT_SPRINT"],"result":2415687126})",
            R"({"frame":0,"routine":"host","hash":"0xFA925AC00EB830B9","name":"VAR_STRING",)"
            R"("args":[10,"LITERAL_STRING","a \"quoted\" text"],"result":"a \"quoted\" text"})",
            R"({"frame":0,"routine":"host","hash":"0xA86D5F069399F44D",)"
            R"("name":"GET_ENTITY_COORDS","args":[)" +
                player + R"(,0,1],"result":[0.0,0.0,0.0]})",
            R"({"frame":0,"routine":"host","hash":"0xF3A21BCD95725A4A",)"
            R"("name":"IS_CONTROL_PRESSED","args":[0,-1879280170],"result":false})",
        }));
}

TEST(Recording, KeepsTheTextsOfACallPastTheCall) {
    standin::Session session;
    session.world().allowCallsOutsideRoutines = true;
    // One buffer serves all three calls, so each passes the same address. A log that kept the
    // pointer would show "overwritten" three times.
    char pushed[32];
    for (const char* text : {"first", "second", "first"}) {
        std::strcpy(pushed, text);
        CallNative<Native::GET_HASH_KEY>(static_cast<const char*>(pushed));
    }
    std::strcpy(pushed, "overwritten");
    const auto calls = session.CallsTo(static_cast<std::uint64_t>(Native::GET_HASH_KEY));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]->Arguments().dump(), R"(["first"])");
    EXPECT_EQ(calls[1]->Arguments().dump(), R"(["second"])");
    EXPECT_EQ(calls[2]->Arguments().dump(), R"(["first"])");
    // Equal slots mean both records point at the same kept copy, hence two texts for three calls.
    EXPECT_EQ(calls[0]->Slots()[0], calls[2]->Slots()[0]) << "one copy per distinct text";
    EXPECT_EQ(session.RecordedTexts(), 2u);
    EXPECT_EQ(calls[1]->Result().get<std::uint32_t>(), standin::HashOfName("second"));
}

// Makes two calls a frame whose arguments follow the frame's parity, so a record can be checked
// against its own frame number: frame 5 gives 1 and "odd", frame 6 gives 0 and "even".
void RadarEveryFrame() {
    for (;;) {
        CallNative<Native::DISPLAY_RADAR>(standin::TheWorld().frame % 2);
        CallNative<Native::GET_HASH_KEY>(standin::TheWorld().frame % 2 ? "odd" : "even");
        host::scriptWait(0);
    }
}

TEST(Recording, KeepsAllTheLastFramesOrNoneTheTraceAndCountsAlways) {
    struct Case {
        const char* what;
        standin::Recording recording;
        int frames;
        std::vector<int> keptFrames;
    };
    // Each frame number stands twice because the routine makes two calls a frame. Of six frames,
    // the last 2 are 5 and 6, which leaves 5, 5, 6, 6.
    const std::vector<Case> cases = {
        {"all", standin::Recording::All, 0, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}},
        {"last 2", standin::Recording::LastFrames, 2, {5, 5, 6, 6}},
        {"last 1", standin::Recording::LastFrames, 1, {6, 6}},
        {"none", standin::Recording::None, 0, {}},
    };
    for (const Case& c : cases) {
        const std::string path = ::testing::TempDir() + "/recording-modes.jsonl";
        standin::Options options;
        options.traceFile = path;
        options.recording = c.recording;
        options.recordFrames = c.frames;
        {
            // All cases write to the same path, so each session has to start the file anew;
            // appending would leave 24 lines after the second case.
            standin::Session session(options);
            host::scriptRegister(&fakeModule, RadarEveryFrame);
            ASSERT_TRUE(session.RunFrames(6)) << c.what;
            std::vector<int> kept;
            for (const auto& call : session.Calls()) {
                kept.push_back(call.frame);
                EXPECT_EQ(call.routine, "main");
                EXPECT_EQ(call.Arguments()[0], call.name == "DISPLAY_RADAR"
                                                   ? nlohmann::ordered_json(call.frame % 2)
                                               : call.frame % 2 ? nlohmann::ordered_json("odd")
                                                                : nlohmann::ordered_json("even"))
                    << c.what;
            }
            EXPECT_EQ(kept, c.keptFrames) << c.what;
            // 6 frames of 2 calls make 12, whatever the mode: the counters do not come from the
            // kept records.
            EXPECT_EQ(session.CallCount(), 12u) << c.what;
            EXPECT_EQ(session.CallCount("DISPLAY_RADAR"), 6u) << c.what;
            host::scriptUnregister(&fakeModule);
        }
        EXPECT_EQ(test::Lines(test::ReadFile(path)).size(), 12u) << c.what;
    }
}

TEST(Recording, LastFramesNeedsAFrame) {
    standin::Options options;
    options.recording = standin::Recording::LastFrames;
    options.recordFrames = 0;
    ::testing::internal::CaptureStderr();
    // The bad option is reported while the session is constructed, as a recorded failure and not
    // an exception, so stderr is captured around this line alone.
    standin::Session session(options);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(session.Failures().size(), 1u);
    EXPECT_NE(session.Failures()[0].find("1 frame or more"), std::string::npos);
}

}  // namespace standin_recording
