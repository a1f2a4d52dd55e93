// addon-runner: plays a session script with the plug-in in a real Windows process. It
// loads the stand-in script host (ScriptHookRDR2.dll, beside it), then lets the session load
// AddonVehicles.asi through LoadLibraryA, as the game's script host loads its plug-ins, so
// that the Windows loader runs the plug-in's entry. It starts in the game's folder.
//
// With --plugin-first it loads nothing but AddonVehicles.asi, as an ASI loader does, which
// knows nothing of the script host: the plug-in's own imports must bring the host in, and its
// entry registers with it before any session exists. The session then takes that module as
// its first load.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "RunnerApi.h"
#include "common/CommandLine.h"

namespace {

constexpr const char kHostLibrary[] = "ScriptHookRDR2.dll";
constexpr const char kPlugin[] = "AddonVehicles.asi";

// The plug-in an ASI loader mapped before the session existed: the session's first load.
HMODULE preloaded = nullptr;

void* LoadPlugin(const char* path) {
    if (preloaded != nullptr) {
        return std::exchange(preloaded, nullptr);
    }
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) {
        std::printf("addon-runner: cannot load %s: error %lu\n", path, GetLastError());
    }
    return module;
}

int FreePlugin(void* module) {
    return FreeLibrary(static_cast<HMODULE>(module)) ? 1 : 0;
}

struct HostApi {
    StandInOpenSessionFunction openSession;
    StandInLoadPluginFunction loadPlugin;
    StandInRunScriptFunction runScript;
    StandInUnloadPluginFunction unloadPlugin;
    StandInRoutineCountFunction routineCount;
    StandInKeyboardHandlerRegisteredFunction keyboardHandlerRegistered;
    StandInDescribeAudioFunction describeAudio;
    StandInCloseSessionFunction closeSession;
};

template <class Function>
bool Bind(HMODULE library, const char* name, Function& target) {
    FARPROC address = GetProcAddress(library, name);
    target = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
    if (address == nullptr) {
        std::printf("addon-runner: %s has no %s\n", kHostLibrary, name);
    }
    return address != nullptr;
}

bool BindHost(HMODULE library, HostApi& api) {
    return Bind(library, "StandInOpenSession", api.openSession) &&
           Bind(library, "StandInLoadPlugin", api.loadPlugin) &&
           Bind(library, "StandInRunScript", api.runScript) &&
           Bind(library, "StandInUnloadPlugin", api.unloadPlugin) &&
           Bind(library, "StandInRoutineCount", api.routineCount) &&
           Bind(library, "StandInKeyboardHandlerRegistered", api.keyboardHandlerRegistered) &&
           Bind(library, "StandInDescribeAudio", api.describeAudio) &&
           Bind(library, "StandInCloseSession", api.closeSession);
}

std::string PathOf(HMODULE module) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, sizeof path);
    return path;
}

// What an ASI loader does: LoadLibrary on the plug-in alone. Answers the host library the
// plug-in brought in, held by a reference of our own (the script's unload frees the plug-in's),
// or null.
HMODULE LoadPluginAlone() {
    preloaded = LoadLibraryA(kPlugin);
    if (preloaded == nullptr) {
        // The Windows loader's own answer when an import cannot be resolved.
        std::printf("addon-runner: cannot load %s: error %lu\n", kPlugin, GetLastError());
        return nullptr;
    }
    HMODULE host = nullptr;
    if (!GetModuleHandleExA(0, kHostLibrary, &host)) {
        std::printf("addon-runner: loading %s alone did not bring in %s\n", kPlugin, kHostLibrary);
        FreeLibrary(std::exchange(preloaded, nullptr));
        return nullptr;
    }
    std::printf("%s brought in %s from %s\n", kPlugin, kHostLibrary, PathOf(host).c_str());
    return host;
}

// A forged audio keep: the plug-in's layout number in its first field, so only the check
// that the block lies in the process's heap can refuse it. Anything else written here means
// the plug-in took it for its own.
struct ForgedKeep {
    std::uint32_t layout = 1;
    unsigned char rest[512] = {};
} forgedKeep;

void ForgeAudioKeep() {
    char name[64], value[32];
    std::snprintf(name, sizeof name, "AddonVehiclesAudioKeep%lu", GetCurrentProcessId());
    std::snprintf(value, sizeof value, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&forgedKeep)));
    SetEnvironmentVariableA(name, value);
}

bool ForgedKeepUntouched() {
    const ForgedKeep pristine;
    return forgedKeep.layout == pristine.layout &&
           std::memcmp(forgedKeep.rest, pristine.rest, sizeof pristine.rest) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath, configFile, traceFile, worldFile, audioTimelineFile;
    long step = 16;
    bool pluginFirst = false, forgeKeep = false, sessionClock = false, paced = false;
    std::vector<std::string> ownModels;
    cli::Program program{
        "addon-runner", true,
        cli::SessionFileOptions(configFile, traceFile, worldFile, audioTimelineFile)};
    program.options.insert(
        program.options.end(),
        {
            cli::Number("--step", "MS", "frame step in milliseconds (default 16)", 1, 1000,
                        "1 to 1000 ms", step),
            cli::OwnModels(ownModels),
            cli::Switch("--plugin-first",
                        "load only the plug-in, as an ASI loader does, before the host",
                        pluginFirst),
            cli::Switch("--forge-audio-keep",
                        "point the plug-in's audio keep variable at a block that is\nnot one of "
                        "its own, which it must leave alone",
                        forgeKeep),
            cli::Switch("--session-clock",
                        "the session's ticks instead of the real clock, as addon-sim's:\nthe "
                        "plug-in's GetTickCount answers them, frames run unpaced",
                        sessionClock),
            cli::Switch("--paced",
                        "with --session-clock: each frame still one step of real time\nafter the "
                        "last, for the real audio engine to keep up",
                        paced),
        });
    if (const int status = cli::Read(program, argc, argv, scriptPath, std::cout, std::cerr);
        status >= 0) {
        return status;
    }
    std::ifstream file(scriptPath);
    if (!file) {
        std::printf("addon-runner: cannot read %s\n", scriptPath.c_str());
        return 2;
    }
    std::stringstream script;
    script << file.rdbuf();

    if (forgeKeep) {
        ForgeAudioKeep();
    }
    HMODULE host = pluginFirst ? LoadPluginAlone() : LoadLibraryA(kHostLibrary);
    if (host == nullptr) {
        if (!pluginFirst) {
            std::printf("addon-runner: cannot load %s: error %lu\n", kHostLibrary, GetLastError());
        }
        return 2;
    }
    HostApi api{};
    if (!BindHost(host, api)) {
        return 2;
    }
    auto optional = [](const std::string& path) { return path.empty() ? nullptr : path.c_str(); };
    std::string ownModelLines;
    for (const std::string& name : ownModels) {
        ownModelLines += name + "\n";
    }
    const StandInSetup setup{kPlugin,
                             optional(configFile),
                             static_cast<std::uint32_t>(step),
                             &LoadPlugin,
                             &FreePlugin,
                             optional(traceFile),
                             optional(worldFile),
                             optional(audioTimelineFile),
                             sessionClock ? 1 : 0,
                             !sessionClock || paced ? 1 : 0,
                             ownModelLines.c_str()};
    // What the plug-in measured at load; a Linux run that means to compare gives addon-sim
    // the same.
    std::printf("screen %dx%d, %s\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                FindWindowA(nullptr, "Red Dead Redemption 2") != nullptr ? "a game window"
                                                                         : "no game window");
    if (!api.openSession(&setup)) {
        return 2;
    }

    bool ok = true;
    int passed = 0, failed = 0;
    if (!api.loadPlugin()) {
        std::printf("addon-runner: the plug-in did not load\n");
        ok = false;
    } else {
        const int routines = api.routineCount();
        const bool handler = api.keyboardHandlerRegistered() != 0;
        std::printf("loaded %s: %d routines and %s keyboard handler registered\n", kPlugin,
                    routines, handler ? "a" : "no");
        if (routines != 2 || !handler) {
            std::printf(
                "addon-runner: the plug-in must register both routines and its "
                "keyboard handler\n");
            ok = false;
        } else if (!api.runScript(script.str().c_str(), &passed, &failed) || failed != 0) {
            ok = false;
        }
    }
    std::fflush(stdout);

    // Unloading ends the routines inside the plug-in's library entry, under the loader lock.
    if (!api.unloadPlugin()) {
        ok = false;
    }
    const int routinesLeft = api.routineCount();
    const bool handlerLeft = api.keyboardHandlerRegistered() != 0;
    std::printf("after FreeLibrary: %d routines and %s keyboard handler registered\n", routinesLeft,
                handlerLeft ? "a" : "no");
    ok = ok && routinesLeft == 0 && !handlerLeft;

    char audio[1024] = {};
    api.describeAudio(audio, sizeof audio);
    std::printf("audio: %s\n", audio);

    if (forgeKeep) {
        const bool untouched = ForgedKeepUntouched();
        std::printf("the forged audio keep was %s\n", untouched ? "left alone" : "used");
        ok = ok && untouched;
    }

    const int violations = api.closeSession();
    if (violations != 0) {
        std::printf("addon-runner: %d contract violation(s)\n", violations);
        ok = false;
    }
    std::printf("checks: %d passed, %d failed\n", passed, failed);
    std::printf("runner: %s\n", ok ? "passed" : "FAILED");
    std::fflush(stdout);
    return ok ? 0 : 1;
}
