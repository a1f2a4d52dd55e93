// The guard around each step of the script routines: what escapes a step is reported once
// and goes no further, except the host's own unwind out of a wait.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "config/VehicleConfig.h"
#include "host/Session.h"
#include "platform/Host.h"
#include "runtime/Routines.h"

namespace unit_routine_step {

struct Escape {
    const char* name;
    void (*step)();
    const char* line;
};

void PrintTo(const Escape& value, std::ostream* out) {
    *out << value.name;
}

class StepGuard : public ::testing::TestWithParam<Escape> {};

TEST_P(StepGuard, ReportsWhatEscapesOnceAndGoesOn) {
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_NO_THROW(RunRoutineStep(GetParam().name, GetParam().step));
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(GetParam().line) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Thrown, StepGuard,
    ::testing::Values(
        Escape{"StandardException", [] { throw std::out_of_range("index 7"); },
               "AddonVehicles: step StandardException failed: index 7"},
        Escape{"AnythingElse", [] { throw 3.5; },
               "AddonVehicles: step AnythingElse failed: an exception of unknown type"},
        // Reported as the configuration's own line, which names file, vehicle and key.
        Escape{
            "ConfigMistake",
            [] {
                throw ConfigReadError(
                    R"(vehicleconfig.json: vehicle "Jet": key "topSpeed": expected a number, found null)");
            },
            R"(vehicleconfig.json: vehicle "Jet": key "topSpeed": expected a number, found null)"}),
    [](const ::testing::TestParamInfo<Escape>& info) { return std::string(info.param.name); });

int fakeModule;
int waitsDone = 0;

// A step that waits inside its frame, as a long sound step does.
void WaitingRoutine() {
    for (;;) {
        RunRoutineStep("Waiting", [] {
            StepWait(100);
            ++waitsDone;
        });
        host::scriptWait(0);
    }
}

TEST(StepWait, LetsTheHostEndTheRoutineInsideAStep) {
    standin::Session session;
    host::scriptRegister(&fakeModule, WaitingRoutine);
    ASSERT_TRUE(session.RunFrames(20));
    EXPECT_GT(waitsDone, 0);
    // Unregistering unwinds the routine out of StepWait; a guard that swallowed it would be
    // entered again and reported by the host.
    host::scriptUnregister(&fakeModule);
    EXPECT_TRUE(session.RegisteredRoutines().empty());
    EXPECT_TRUE(session.Failures().empty()) << session.Failures().front();
}

}  // namespace unit_routine_step
