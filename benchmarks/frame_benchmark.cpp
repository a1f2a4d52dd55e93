// One frame of the plug-in, as the game would run it: the plug-in loaded into the stand-in
// host, set up by a session script (menu walked, vehicle spawned, controls held), then frame
// after frame with the call recording off.
//
// The figure reported as the time is the plug-in's own: the time its routines ran, less the
// time inside the host's functions they called (natives, waits), each measured by the
// host's probe, less the probe's own clock reads (calibrated once). Counters per frame:
// native calls, heap allocations made by the plug-in's code, all heap allocations in the
// frame (the stand-in's included), and the host's share in microseconds.
//
//   frame_benchmarks [Google Benchmark flags]      the table (BENCHMARKS.md)
//   frame_benchmarks --profile CASE FRAMES         one case for callgrind (scripts/profile.sh)
//   frame_benchmarks --calls CASE                  the natives one frame of the case calls
//   frame_benchmarks --list                        the cases' names
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "host/Probe.h"
#include "host/Session.h"
#include "script/Script.h"
#include "script/ScriptRunner.h"

namespace {

struct Case {
    std::string name;
    std::string config;  // the configuration's text; empty: the example configuration
    bool sounds;         // a sound folder with every clip of the case's sound type
    std::string script;  // the walk to the measured state
};

std::string OpenMenu() {
    return "frames 5\nkey tap F7\nframes 2\nexpect text ADDON VEHICLES\n";
}

// The menu: Spawn Vehicle, the type page at `typeRow`, its first vehicle; then the menu is
// closed and the controls held until everything has settled (engine started, sound looping).
// A vehicle the plug-in does not seat the player in (a cargobob) is entered as a player would.
std::string SpawnAndDrive(int typeRow, const std::string& controls, const std::string& water,
                          bool enter = false) {
    std::string script = "water " + water + "\n" + OpenMenu();
    script += "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\n";
    for (int i = 0; i < typeRow; ++i) {
        script += "control tap INPUT_GAME_MENU_DOWN\nframes 2\n";
    }
    script += "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\n";
    script += "control tap INPUT_GAME_MENU_ACCEPT\nframes 60\nexpect text ADDON VEHICLES\n";
    script += "key tap F7\nframes 2\nexpect no-sprite inkroller_1a\n";
    if (enter) {
        script += "enter-vehicle\nframes 2\n";
    }
    std::istringstream held(controls);
    for (std::string control; held >> control;) {
        script += "control hold " + control + "\n";
    }
    return script + "frames 240\n";
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = [] {
        const std::string ground = "INPUT_MOVE_UP_ONLY INPUT_MOVE_RIGHT_ONLY";
        const std::string flight = "INPUT_SPRINT INPUT_MOVE_LEFT_ONLY";
        std::vector<Case> all;
        all.push_back({"MenuFullPage", bench::ManyCars(30), false,
                       OpenMenu() + "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\n"
                                    "control tap INPUT_GAME_MENU_ACCEPT\nframes 2\n"
                                    "expect text CAR\nexpect text Car 01\nframes 10\n"});
        const struct {
            const char* type;
            int row;
            const std::string& controls;
            const char* water;
            bool enter;
        } types[] = {{"Car", 0, ground, "none", false},     {"Bike", 1, ground, "none", false},
                     {"Plane", 2, flight, "none", false},   {"Jet", 3, flight, "none", false},
                     {"Heli", 4, flight, "none", false},    {"Osprey", 5, flight, "none", false},
                     {"Cargobob", 6, flight, "none", true}, {"Boat", 7, ground, "1.0", false},
                     {"Tank", 8, ground, "none", false}};
        for (const auto& type : types) {
            all.push_back({std::string("Drive") + type.type, "", false,
                           SpawnAndDrive(type.row, type.controls, type.water, type.enter)});
        }
        // The example's first car: four wheels, two exhausts, head and brake lights, the
        // speedometer drawn ("Display UI" is on at load) and its engine sound looping.
        all.push_back(
            {"Heaviest", "", true, SpawnAndDrive(0, ground, "none") + "expect audio engine\n"});
        return all;
    }();
    return cases;
}

// A loaded plug-in in the case's state, ready to be run frame by frame.
class Prepared {
public:
    explicit Prepared(const Case& c, standin::Recording recording = standin::Recording::None) {
        folder_ = bench::ScratchFolder(c.name);
        standin::Options options;
        options.recording = recording;
        options.configFile = ADDON_EXAMPLE_CONFIG;
        if (!c.config.empty()) {
            options.configFile = folder_ + "/config.json";
            bench::WriteFile(options.configFile, c.config);
        }
        if (c.sounds) {
            options.soundFolder = folder_ + "/sounds";
            std::filesystem::create_directories(options.soundFolder);
            const std::string clip = bench::ToneWav(1.0, 44100, 2);
            for (const char* file : {"vintageidle.wav", "vintagestart.wav", "vintagestop.wav"}) {
                bench::WriteFile(options.soundFolder + "/" + file, clip);
            }
        }
        session = std::make_unique<standin::Session>(options);
        if (!session->Load(ADDON_PLUGIN_PATH)) {
            error = "the plug-in did not load";
            return;
        }
        std::string parseError;
        const auto commands = standin::ParseScript(c.script, parseError);
        if (!commands) {
            error = "case script: " + parseError;
            return;
        }
        standin::ScriptRun run;
        run.pluginPath = ADDON_PLUGIN_PATH;
        run.log = &log_;
        if (!standin::RunScript(*commands, *session, run) || run.checksFailed > 0) {
            error = "the case did not reach its state: " + log_.str();
        }
    }

    // Runs frames; the stand-in's own logs of sounds, audio calls and explosions are emptied
    // now and then, so that a long run keeps the host's work per frame as it was.
    bool Frames(int count) {
        if (++sinceTrim_ >= 4096) {
            sinceTrim_ = 0;
            standin::World& world = session->world();
            world.hud.sounds.clear();
            world.audio.calls.clear();
            world.entities.explosions.clear();
        }
        return session->RunFrames(count);
    }

    std::unique_ptr<standin::Session> session;
    std::string error;

private:
    std::string folder_;
    std::ostringstream log_;
    int sinceTrim_ = 0;
};

// What the probe's own clock reads add to the plug-in's side of each timed native call,
// measured with calls that do nothing.
double ProbeOverheadNanos() {
    static const double overhead = [] {
        constexpr int kCalls = 20000;
        auto& counters = standin::probe::Counters();
        const standin::probe::Totals before = counters;
        // The least of several tries: a busy machine only ever adds to it.
        double least = 1e9;
        for (int attempt = 0; attempt < 10; ++attempt) {
            const standin::probe::Totals start = counters;
            standin::probe::RoutineResumes();
            for (int i = 0; i < kCalls; ++i) {
                standin::probe::HostEntered();
                benchmark::ClobberMemory();
                standin::probe::HostLeft();
            }
            standin::probe::RoutineWaits();
            const double plugin = static_cast<double>(counters.routineNanos - start.routineNanos) -
                                  static_cast<double>(counters.hostNanos - start.hostNanos);
            least = std::min(least, plugin / kCalls);
        }
        counters = before;
        return least;
    }();
    return overhead;
}

struct Snapshot {
    standin::probe::Totals probe;
    std::uint64_t calls;
    std::uint64_t allocations;
    std::uint64_t pluginAllocations;

    static Snapshot Take(const standin::Session& session) {
        return {standin::probe::Counters(), session.CallCount(), bench::Allocations(),
                bench::PluginAllocations()};
    }
};

double PluginNanos(const Snapshot& a, const Snapshot& b, double overhead) {
    const double routine = static_cast<double>(b.probe.routineNanos - a.probe.routineNanos);
    const double host = static_cast<double>(b.probe.hostNanos - a.probe.hostNanos);
    const double timed = static_cast<double>((b.probe.hostCalls - a.probe.hostCalls) +
                                             (b.probe.slices - a.probe.slices));
    return routine - host - timed * overhead;
}

void RunCase(benchmark::State& state, const Case& c) {
    standin::probe::Enable(true);
    const double overhead = ProbeOverheadNanos();
    Prepared prepared(c);
    if (!prepared.error.empty()) {
        state.SkipWithError(prepared.error.c_str());
        standin::probe::Enable(false);
        return;
    }
    const Snapshot first = Snapshot::Take(*prepared.session);
    for (auto _ : state) {
        const Snapshot before = Snapshot::Take(*prepared.session);
        if (!prepared.Frames(1)) {
            state.SkipWithError("the plug-in broke a contract");
            break;
        }
        const Snapshot after = Snapshot::Take(*prepared.session);
        state.SetIterationTime(PluginNanos(before, after, overhead) * 1e-9);
    }
    const Snapshot last = Snapshot::Take(*prepared.session);
    const double frames = static_cast<double>(state.iterations());
    if (frames > 0) {
        state.counters["natives/frame"] = static_cast<double>(last.calls - first.calls) / frames;
        state.counters["plugin_allocs/frame"] =
            static_cast<double>(last.pluginAllocations - first.pluginAllocations) / frames;
        state.counters["all_allocs/frame"] =
            static_cast<double>(last.allocations - first.allocations) / frames;
        state.counters["host_us/frame"] =
            static_cast<double>(last.probe.hostNanos - first.probe.hostNanos) / frames * 1e-3;
    }
    prepared.session.reset();
    standin::probe::Enable(false);
}

// Markers for callgrind: costs are zeroed on entering the first and dumped on entering the
// second, so only the measured frames count. Kept out of line so that the names exist.
extern "C" __attribute__((noinline)) void AddonBenchMeasureStart() {
    benchmark::ClobberMemory();
}
extern "C" __attribute__((noinline)) void AddonBenchMeasureEnd() {
    benchmark::ClobberMemory();
}

int Profile(const std::string& name, int frames) {
    for (const Case& c : Cases()) {
        if (c.name != name) {
            continue;
        }
        Prepared prepared(c);
        if (!prepared.error.empty()) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), prepared.error.c_str());
            return 1;
        }
        standin::probe::Enable(true);
        const double overhead = ProbeOverheadNanos();
        const Snapshot first = Snapshot::Take(*prepared.session);
        AddonBenchMeasureStart();
        for (int i = 0; i < frames; ++i) {
            if (!prepared.Frames(1)) {
                std::fprintf(stderr, "%s: the plug-in broke a contract\n", name.c_str());
                return 1;
            }
        }
        AddonBenchMeasureEnd();
        const Snapshot last = Snapshot::Take(*prepared.session);
        standin::probe::Enable(false);
        // Wall-clock figures under callgrind mean nothing; they are there for a quick look
        // when the program runs alone.
        std::printf(
            "case %s frames %d natives/frame %.2f plugin_allocs/frame %.2f plugin_us/frame "
            "%.2f host_us/frame %.2f probe_overhead_ns %.1f\n",
            name.c_str(), frames, static_cast<double>(last.calls - first.calls) / frames,
            static_cast<double>(last.pluginAllocations - first.pluginAllocations) / frames,
            PluginNanos(first, last, overhead) / frames * 1e-3,
            static_cast<double>(last.probe.hostNanos - first.probe.hostNanos) / frames * 1e-3,
            overhead);
        return 0;
    }
    std::fprintf(stderr, "no case named %s (--list names them)\n", name.c_str());
    return 2;
}

// The natives one frame of the case calls, by name with their counts: what BENCHMARKS.md
// checks against what the behaviour needs.
int ListCalls(const std::string& name) {
    for (const Case& c : Cases()) {
        if (c.name != name) {
            continue;
        }
        Prepared prepared(c, standin::Recording::LastFrames);
        if (!prepared.error.empty() || !prepared.Frames(1)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), prepared.error.c_str());
            return 1;
        }
        std::map<std::string, int> counts;
        for (const auto& call : prepared.session->Calls()) {
            counts[call.name.Native().name] += 1;
        }
        for (const auto& [native, count] : counts) {
            std::printf("%4d %s\n", count, native.c_str());
        }
        return 0;
    }
    std::fprintf(stderr, "no case named %s (--list names them)\n", name.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Case& c : Cases()) {
            std::printf("%s\n", c.name.c_str());
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--calls") == 0) {
        return ListCalls(argv[2]);
    }
    if (argc == 4 && std::strcmp(argv[1], "--profile") == 0) {
        return Profile(argv[2], std::atoi(argv[3]));
    }
    for (const Case& c : Cases()) {
        benchmark::RegisterBenchmark(("Frame/" + c.name).c_str(),
                                     [&c](benchmark::State& state) { RunCase(state, c); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
