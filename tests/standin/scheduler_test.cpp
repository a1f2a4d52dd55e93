// The stand-in's scheduling and contract checks, driven by small routines of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Session.h"
#include "platform/Host.h"
#include "platform/Native.h"

namespace standin_scheduler {

int fakeModule;
// Shared by the routines, which are plain functions without arguments and have nowhere else to
// leave what they did.
std::vector<std::string> events;

// Stamps the event with the current frame, as in "second@1", so one list shows both the order
// within a frame and the frame itself.
void Record(const std::string& what) {
    events.push_back(what + "@" + std::to_string(standin::TheWorld().frame));
}

void FirstRoutine() {
    for (;;) {
        Record("first:a");
        Record("first:b");  // nothing else may run between a and b
        host::scriptWait(0);
    }
}

void SecondRoutine() {
    for (;;) {
        Record("second");
        host::scriptWait(0);
    }
}

void SlowRoutine() {
    for (;;) {
        Record("slow");
        host::scriptWait(600);
    }
}

// Pushes a single argument for a native that takes twelve, using the raw init, push and call
// steps.
void WrongArityRoutine() {
    for (;;) {
        host::nativeInit(static_cast<std::uint64_t>(Native::DRAW_SPRITE));
        host::nativePush64(0);
        host::nativeCall();
        host::scriptWait(0);
    }
}

void UnknownNativeRoutine() {
    for (;;) {
        host::nativeInit(0x0123456789ABCDEFull);
        host::nativeCall();
        host::scriptWait(0);
    }
}

class Scheduling : public ::testing::Test {
protected:
    // The list is global and outlives each test, so leftovers would otherwise show up in the next
    // one's comparison.
    void SetUp() override { events.clear(); }
};

// Within a frame the routines run in the order they were registered, and a routine keeps its turn
// until it waits: both of the first one's events come before "second".
TEST_F(Scheduling, RoutinesTakeTurnsOnlyAtScriptWait) {
    standin::Session session;
    host::scriptRegister(&fakeModule, FirstRoutine);
    host::scriptRegisterAdditionalThread(&fakeModule, SecondRoutine);
    ASSERT_TRUE(session.RunFrames(2));
    EXPECT_EQ(events, (std::vector<std::string>{"first:a@1", "first:b@1", "second@1", "first:a@2",
                                                "first:b@2", "second@2"}));
    host::scriptUnregister(&fakeModule);
}

TEST_F(Scheduling, WaitOf600msSkipsTheFramesUntilItsTimeHasCome) {
    struct Case {
        std::uint32_t stepMs;
        std::vector<std::string> runs;
    };
    // 80 frames leave room for exactly three runs in both cases; the fourth would come at frame
    // 115 with 16 ms steps and at frame 91 with 20 ms steps.
    for (const Case& c : {
             // 600 ms at 16 ms a frame: resumed 38 frames later (608 ms), missing 37 frames.
             Case{16, {"slow@1", "slow@39", "slow@77"}},
             // At 20 ms the wake tick is reached exactly, 30 frames later: due on that frame.
             Case{20, {"slow@1", "slow@31", "slow@61"}},
         }) {
        // SetUp runs once for the whole test, so each case has to empty the list itself.
        events.clear();
        standin::Options options;
        options.frameStepMs = c.stepMs;
        standin::Session session(options);
        host::scriptRegister(&fakeModule, SlowRoutine);
        ASSERT_TRUE(session.RunFrames(80));
        EXPECT_EQ(events, c.runs) << "frame step " << c.stepMs << " ms";
        host::scriptUnregister(&fakeModule);
    }
}

TEST_F(Scheduling, UnregisteringEndsRoutinesWhereverTheyWait) {
    standin::Session session;
    host::scriptRegister(&fakeModule, SlowRoutine);
    host::scriptRegisterAdditionalThread(&fakeModule, SecondRoutine);
    ASSERT_TRUE(session.RunFrames(3));
    host::scriptUnregister(&fakeModule);
    EXPECT_TRUE(session.RegisteredRoutines().empty());
    const auto before = events.size();
    // Long enough to catch a routine that survived: the slow one would be due again at frame 39,
    // and these frames run from 4 to 53. The second would record on every one of them.
    ASSERT_TRUE(session.RunFrames(50));
    EXPECT_EQ(events.size(), before);
}

// One way to break the contract: the name becomes the test's suffix, so it must be valid in a
// GoogleTest name, and the message need only be part of the failure's text.
struct Violation {
    const char* name;
    host::ScriptRoutine routine;
    const char* message;
};

class ContractViolations : public ::testing::TestWithParam<Violation> {};

TEST_P(ContractViolations, StopTheSessionLoudly) {
    standin::Session session;
    host::scriptRegister(&fakeModule, GetParam().routine);
    ::testing::internal::CaptureStderr();
    // Both routines would repeat their bad call each frame, so a session that carried on through
    // the five frames would collect more than the one failure expected below.
    EXPECT_FALSE(session.RunFrames(5));
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(session.Failures().size(), 1u) << "the session stops at the first violation";
    EXPECT_NE(session.Failures()[0].find(GetParam().message), std::string::npos)
        << session.Failures()[0];
    EXPECT_NE(err.find("contract violation"), std::string::npos);
    host::scriptUnregister(&fakeModule);
}

INSTANTIATE_TEST_SUITE_P(
    Natives, ContractViolations,
    ::testing::Values(
        Violation{"WrongArgumentCount", WrongArityRoutine,
                  "DRAW_SPRITE (0xC9884ECADE94CB34) called with 1 arguments; it takes 12"},
        Violation{"UnregisteredHash", UnknownNativeRoutine,
                  "unregistered native 0x0123456789ABCDEF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NativeCalls, OutsideTheRoutinesAreRefused) {
    standin::Session session;
    // The call is well formed, with the one argument DISPLAY_RADAR is given elsewhere, so the
    // refusal can only come from where it is made. allowCallsOutsideRoutines is left at its
    // default here.
    host::nativeInit(static_cast<std::uint64_t>(Native::DISPLAY_RADAR));
    host::nativePush64(1);
    ::testing::internal::CaptureStderr();
    host::nativeCall();
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(session.Failures().size(), 1u);
    EXPECT_NE(session.Failures()[0].find("outside the script routines"), std::string::npos);
}

}  // namespace standin_scheduler
