// The long spawn soak, outside the default run (scripts/soak-spawn.sh): 10 000 spawn and
// removal cycles over every type, with the benchmarks' counting allocator in the process, so
// that the plug-in's own live memory is told from the stand-in's: memory is read after 1 000
// cycles (everything warmed up) and at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "CountingAllocator.h"
#include "host/Probe.h"
#include "plugin/SpawnCases.h"

namespace test {
namespace {

// This process's resident memory (VmRSS), in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

struct Memory {
    long residentKiB;
    std::int64_t pluginBytes;  // live, allocated while the plug-in's own code ran
    std::int64_t allBytes;     // live, through operator new
};

Memory Now() {
    return {ResidentKiB(), bench::PluginLiveBytes(), bench::LiveBytes()};
}

// How far the process's resident memory and the plug-in's live memory may grow from the
// 1 000th cycle to the 10 000th.
constexpr long kResidentGrowthKiB = 2048;
constexpr std::int64_t kPluginGrowthBytes = 16 * 1024;

TEST_F(Cycles, DISABLED_TenThousandOverEveryTypeInFlatMemory) {
    // The probe marks the plug-in's own code, for the allocator to tell its blocks apart.
    standin::probe::Enable(true);
    Memory warm{};
    Run(10000, [&](int cycle) {
        // The stand-in's own logs of what was played, shown and fired grow with every cycle
        // by design; emptied here so that only what the plug-in and the world keep counts.
        // Effects still running stay: a leaked one is the plug-in's.
        standin::World& world = session->world();
        world.hud.sounds.clear();
        world.hud.objectivesShown.clear();
        world.audio.calls.clear();
        auto& effects = world.particles.effects;
        effects.erase(std::remove_if(effects.begin(), effects.end(),
                                     [](const auto& effect) { return !effect.running; }),
                      effects.end());
        const Memory now = Now();
        if (cycle == 1000) {
            warm = now;
        }
        if (cycle % 1000 == 0) {
            std::printf(
                "soak spawn: %d cycles, resident %ld KiB, the plug-in's live heap %lld bytes "
                "(all live heap %lld KiB), gone handles in %zu run(s)\n",
                cycle, now.residentKiB, static_cast<long long>(now.pluginBytes),
                static_cast<long long>(now.allBytes / 1024), world.entities.goneHandles.Runs());
        }
    });
    standin::probe::Enable(false);
    const Memory end = Now();
    std::printf(
        "soak spawn: from cycle 1000 to 10000 resident memory grew %ld KiB, the plug-in's live "
        "heap %lld bytes, all live heap %lld bytes\n",
        end.residentKiB - warm.residentKiB,
        static_cast<long long>(end.pluginBytes - warm.pluginBytes),
        static_cast<long long>(end.allBytes - warm.allBytes));
    EXPECT_GT(warm.pluginBytes, 0) << "the allocator saw nothing of the plug-in's";
    EXPECT_LT(end.residentKiB - warm.residentKiB, kResidentGrowthKiB)
        << "the process's memory must stay flat once warm";
    EXPECT_LT(end.pluginBytes - warm.pluginBytes, kPluginGrowthBytes)
        << "the plug-in's live memory must stay flat once warm";
    EXPECT_LE(session->world().entities.goneHandles.Runs(), 1u)
        << "every handle the cycles deleted lies in one run";
}

}  // namespace
}  // namespace test
