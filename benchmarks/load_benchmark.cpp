// What loading costs, with the plug-in's functions called directly and the stand-in
// answering them: the configuration of 1 000 vehicles read and the menu built from it, and a
// one-second 44.1 kHz stereo clip read by the plug-in's WAV loader and, for the budget's
// yardstick, by libsndfile.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "audio/EngineSound.h"
#include "content/MenuTree.h"
#include "host/Session.h"
#include "menu/MenuController.h"
#include "platform/Host.h"
#include "runtime/Routines.h"

namespace {

// The stand-in, answering the plug-in's calls made from the benchmark's own thread, with the
// game folder (the current folder while it lives) holding the case's files.
struct Host {
    explicit Host(const std::string& name, const std::string& config) {
        const std::string folder = bench::ScratchFolder(name);
        standin::Options options;
        options.recording = standin::Recording::None;
        if (!config.empty()) {
            bench::WriteFile(folder + "/vehicleconfig.json", config);
        }
        session = std::make_unique<standin::Session>(options);
        session->world().allowCallsOutsideRoutines = true;
        // The plug-in opens its configuration by bare name, as in the game's folder.
        std::filesystem::current_path(folder);
    }
    std::unique_ptr<standin::Session> session;
};

void LoadConfigAndBuildMenu(benchmark::State& state) {
    const int vehicles = static_cast<int>(state.range(0));
    Host host("config", bench::ManyVehicles(vehicles));
    for (auto _ : state) {
        menuController = std::make_unique<MenuController>();
        InitializeMenu();
        benchmark::DoNotOptimize(menuController.get());
    }
    menuController.reset();
    state.counters["vehicles"] = vehicles;
    if (!host.session->Failures().empty()) {
        state.SkipWithError(host.session->Failures().front().c_str());
    }
}
BENCHMARK(LoadConfigAndBuildMenu)->Arg(1000)->Unit(benchmark::kMillisecond);

constexpr const char* kClip = "clip.wav";

std::string WriteClip(const char* name) {
    const std::string folder = bench::ScratchFolder(name);
    const std::string path = folder + "/" + kClip;
    bench::WriteFile(path, bench::ToneWav(1.0, 44100, 2));
    return path;
}

// The plug-in's loader, the samples handed back to the host after each load.
void LoadWavClip(benchmark::State& state) {
    Host host("wav", "");
    const std::string path = WriteClip("wav-clip");
    for (auto _ : state) {
        host::AudioBuffer buffer{};
        WaveFormatRecord format{};
        if (LoadWav(path, buffer, format) != 0) {
            state.SkipWithError("LoadWav refused the clip");
            break;
        }
        benchmark::DoNotOptimize(buffer.audioData);
        host::FreeAudioData(buffer.audioData);
    }
    state.SetBytesProcessed(state.iterations() * 44100 * 4);
}
BENCHMARK(LoadWavClip)->Unit(benchmark::kMicrosecond);

// libsndfile reading the same file whole into memory, as the loader does.
void LibsndfileClip(benchmark::State& state) {
    const std::string path = WriteClip("sndfile-clip");
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        if (file == nullptr) {
            state.SkipWithError("libsndfile cannot open the clip");
            break;
        }
        std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
        benchmark::DoNotOptimize(sf_readf_short(file, samples.data(), info.frames));
        sf_close(file);
    }
    state.SetBytesProcessed(state.iterations() * 44100 * 4);
}
BENCHMARK(LibsndfileClip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
