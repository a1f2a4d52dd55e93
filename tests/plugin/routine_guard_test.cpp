// A native failing inside the game for a few frames: the routines report it once, carry on,
// and work again once it stops.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PluginSession.h"

namespace test {
namespace {

// The menu tick asks this every frame, so a fault here hits the menu routine's loop.
constexpr const char kTickNative[] = "IS_USING_KEYBOARD_AND_MOUSE";

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

struct Fault {
    const char* name;
    void (*raise)();
    const char* line;
};

void PrintTo(const Fault& value, std::ostream* out) {
    *out << value.name;
}

class RoutineGuard : public PluginSession, public ::testing::WithParamInterface<Fault> {
protected:
    // Makes the menu tick's native throw on the next `frames` frames.
    void FailTickNativeFor(int frames) {
        int left = frames;
        session->world().beforeNative = [left,
                                         raise = GetParam().raise](const char* native) mutable {
            if (left > 0 && std::string(native) == kTickNative) {
                --left;
                raise();
            }
        };
    }
};

TEST_P(RoutineGuard, AFailingStepIsReportedOnceAndTheMenuWorksAfterwards) {
    Start();
    ::testing::internal::CaptureStderr();
    FailTickNativeFor(3);
    Frames(5);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(err, GetParam().line), 1) << err;
    EXPECT_EQ(Occurrences(err, "\n"), 1) << "one line for three failing frames: " << err;

    PressF7();
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(Title(), "ADDON VEHICLES");
}

TEST_P(RoutineGuard, UnloadEndsTheRoutinesWhileAStepKeepsFailing) {
    Start();
    ::testing::internal::CaptureStderr();
    FailTickNativeFor(1000);
    Frames(3);
    session->Unload();
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(session->RegisteredRoutines().empty());
    EXPECT_TRUE(session->Failures().empty()) << session->Failures().front();
}

INSTANTIATE_TEST_SUITE_P(
    Thrown, RoutineGuard,
    ::testing::Values(Fault{"StandardException", [] { throw std::runtime_error("native fault"); },
                            "AddonVehicles: step MenuTick failed: native fault"},
                      Fault{"AnythingElse", [] { throw 42; },
                            "AddonVehicles: step MenuTick failed: an exception of unknown type"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
