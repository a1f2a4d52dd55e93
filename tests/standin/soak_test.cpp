// Long runs, outside the default test run (disabled; scripts/soak-menu.sh runs them): the
// plug-in with its menu open for 100 000 frames must run in flat memory when the session
// records only the last frames, or nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "PluginSession.h"

namespace test {
namespace standin_soak {

// This process's resident memory now (VmRSS) and at its peak (VmHWM), in KiB.
long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(std::strlen(field) + 1));
        }
    }
    return -1;
}

struct Soak {
    const char* name;
    standin::Recording recording;
    int frames;
};

class MenuSoak : public PluginSession, public ::testing::WithParamInterface<Soak> {};

TEST_P(MenuSoak, DISABLED_HundredThousandFramesWithTheMenuOpenInFlatMemory) {
    standin::Options options;
    options.recording = GetParam().recording;
    options.recordFrames = GetParam().frames;
    Start(options);
    PressF7();
    ASSERT_TRUE(MenuShown());

    constexpr int kWarmUp = 10000;
    constexpr int kTotal = 100000;
    const auto started = std::chrono::steady_clock::now();
    Frames(kWarmUp);
    const long rssWarm = StatusKiB("VmRSS:");
    const long peakWarm = StatusKiB("VmHWM:");
    Frames(kTotal - kWarmUp);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long rssEnd = StatusKiB("VmRSS:");
    const long peakEnd = StatusKiB("VmHWM:");
    EXPECT_TRUE(MenuShown()) << "the menu stayed open";

    std::printf(
        "soak %s: %llu calls, %zu kept, %zu texts; RSS %ld KiB at %d frames, %ld KiB at %d; "
        "peak %ld KiB, then %ld KiB; %.1f us per frame\n",
        GetParam().name, static_cast<unsigned long long>(session->CallCount()),
        session->Calls().size(), session->RecordedTexts(), rssWarm, kWarmUp, rssEnd, kTotal,
        peakWarm, peakEnd, seconds * 1e6 / kTotal);
    // Flat: the 90 000 frames after the warm-up add no more than allocator slack.
    EXPECT_LT(peakEnd - peakWarm, 2048) << "KiB of peak growth after the warm-up";
}

INSTANTIATE_TEST_SUITE_P(Recording, MenuSoak,
                         ::testing::Values(Soak{"Last60Frames", standin::Recording::LastFrames, 60},
                                           Soak{"None", standin::Recording::None, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace standin_soak
}  // namespace test
