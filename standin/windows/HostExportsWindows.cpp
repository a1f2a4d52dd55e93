// The stand-in script host as a Windows library. The plug-in imports the host's functions by
// their decorated names, which the library's exports (ScriptHookRDR2.def.in) map to the plain
// functions below; the runner drives the session through the test-only entry points after
// them. The plug-in's entry may register before the runner opens a session, when it was
// loaded first: the scheduler and the keyboard handler keep what it registered until then.
#include "platform/Host.h"

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "WindowsHost.h"
#include "host/Scheduler.h"
#include "host/Session.h"
#include "script/AudioTimeline.h"
#include "script/ScriptRunner.h"
#include "script/WorldLog.h"

extern "C" {

// Only passes the call on, as do the other host functions here: nothing is caught or checked on
// the way. The scheduler behind them holds the state, so none of them needs an open session to
// forward a call.
void StandInScriptRegister(HMODULE module, void (*routine)()) {
    host::scriptRegister(module, routine);
}
void StandInScriptRegisterAdditionalThread(HMODULE module, void (*routine)()) {
    host::scriptRegisterAdditionalThread(module, routine);
}
void StandInScriptUnregister(HMODULE module) {
    host::scriptUnregister(module);
}
// Throws standin::RoutineEnded through the plug-in's frames when its routine is ended.
void StandInScriptWait(DWORD milliseconds) {
    host::scriptWait(milliseconds);
}
void StandInKeyboardHandlerRegister(host::KeyboardHandler handler) {
    host::keyboardHandlerRegister(handler);
}
void StandInKeyboardHandlerUnregister(host::KeyboardHandler handler) {
    host::keyboardHandlerUnregister(handler);
}
// A native call takes three steps in order: this names the function by its hash,
// StandInNativePush64 adds each argument in turn as a 64-bit slot, and StandInNativeCall runs it
// and answers where the result lies.
void StandInNativeInit(UINT64 hash) {
    host::nativeInit(hash);
}
void StandInNativePush64(UINT64 slot) {
    host::nativePush64(slot);
}
PUINT64 StandInNativeCall() {
    return host::nativeCall();
}
PUINT64 StandInGetGlobalPtr(int index) {
    return host::getGlobalPtr(index);
}

}  // extern "C"

namespace {

// Null whenever no session is open. The entry points that use it test it first, mostly through
// NeedSession.
std::unique_ptr<standin::Session> session;
// Copied out of the setup at opening, because loading, running a script and closing come in later
// calls.
std::string pluginPath;
std::string audioTimelineFile;

// Nothing may be thrown back into the runner: say what went wrong and answer `failed`.
template <class Body>
int Guarded(const char* what, Body body, int failed = 0) {
    try {
        // A body may answer bool as well as int: true becomes 1 and false 0.
        return body();
    } catch (const std::exception& error) {
        std::cout << "stand-in: " << what << ": " << error.what() << std::endl;
    } catch (...) {
        std::cout << "stand-in: " << what << ": unexpected failure" << std::endl;
    }
    return failed;
}

bool NeedSession(const char* what) {
    if (!session) {
        std::cout << "stand-in: " << what << " without an open session" << std::endl;
    }
    return static_cast<bool>(session);
}

// The cast keeps the bits, so a failed result reads in its usual form: -2147467259 gives
// "0x80004005", and 0 gives "0x00000000". Ten characters and the terminator fit the 16 bytes.
std::string Hex(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

extern "C" {

// Answers 1 only when the session was made, the world log (if asked for) could be opened and no
// failure is recorded. Of the setup's strings, only pluginPath may not be null. After a failed log
// or a recorded failure the session still exists, so StandInCloseSession must come before another
// open.
int StandInOpenSession(const StandInSetup* setup) {
    return Guarded("open session", [&] {
        if (session) {
            std::cout << "stand-in: a session is open already" << std::endl;
            return 0;
        }
        standin::Options options;
        options.configFile = setup->configFile != nullptr ? setup->configFile : "";
        // Zero keeps the default step of Options.
        if (setup->frameStepMs != 0) {
            options.frameStepMs = setup->frameStepMs;
        }
        options.traceFile = setup->traceFile != nullptr ? setup->traceFile : "";
        if (setup->ownModels != nullptr) {
            // One name per line: "a\nb" gives two names, and a newline at the end adds no empty
            // third.
            std::istringstream names(setup->ownModels);
            for (std::string name; std::getline(names, name);) {
                options.ownModels.push_back(name);
            }
        }
        pluginPath = setup->pluginPath;
        audioTimelineFile = setup->audioTimelineFile != nullptr ? setup->audioTimelineFile : "";
        // The loader and the clock are set before the session is made, so its constructor already
        // runs with them in place.
        standin::SetPluginLoader(setup->load, setup->free);
        standin::SetClock(setup->sessionClock != 0, setup->paced != 0);
        session = std::make_unique<standin::Session>(options);
        std::string error;
        if (setup->worldFile != nullptr &&
            !standin::LogWorld(*session, setup->worldFile, options.configFile, error)) {
            std::cout << "stand-in: " << error << std::endl;
            return 0;
        }
        return session->Failures().empty() ? 1 : 0;
    });
}

int StandInLoadPlugin() {
    // The && keeps a null session from being dereferenced.
    return Guarded("load", [] { return NeedSession("load") && session->Load(pluginPath); });
}

int StandInRunScript(const char* script, int* checksPassed, int* checksFailed) {
    // The counts are zeroed before anything can fail, so a missing session or a script that does
    // not parse leaves 0 and 0, not the caller's old values.
    return Guarded("script", [&] {
        *checksPassed = 0;
        *checksFailed = 0;
        if (!NeedSession("script")) {
            return 0;
        }
        std::string error;
        const auto commands = standin::ParseScript(script, error);
        if (!commands) {
            std::cout << "stand-in: script: " << error << std::endl;
            return 0;
        }
        standin::ScriptRun run;
        run.pluginPath = pluginPath;
        const bool played = standin::RunScript(*commands, *session, run);
        *checksPassed = run.checksPassed;
        *checksFailed = run.checksFailed;
        return played ? 1 : 0;
    });
}

int StandInUnloadPlugin() {
    return Guarded("unload", [] {
        if (!NeedSession("unload")) {
            return 0;
        }
        // The session outlives the plug-in: its world and audio record can still be read until
        // StandInCloseSession.
        session->Unload();
        return session->Failures().empty() ? 1 : 0;
    });
}

int StandInRoutineCount() {
    // Asks the scheduler, not the session, so it also counts routines registered before a session
    // is open.
    return static_cast<int>(standin::TheScheduler().Names().size());
}

int StandInKeyboardHandlerRegistered() {
    return session && session->KeyboardHandlerRegistered() ? 1 : 0;
}

int StandInDescribeAudio(char* text, int size) {
    return Guarded("audio", [&] {
        if (!NeedSession("audio") || size <= 0) {
            return 0;
        }
        const standin::AudioRecord& audio = session->world().audio;
        std::string line;
        for (const auto& call : audio.calls) {
            line += (line.empty() ? "" : ", ") + call.name + " -> " + Hex(call.result);
        }
        // Tested before the voice totals are added, since those make the line non-empty even with
        // no calls.
        if (line.empty()) {
            line = "no audio calls seen";
        }
        // What the watcher saw set on the source voices (a method the plug-in reaches
        // through another slot than XAudio2's own is never seen).
        std::size_t volumes = 0, ratios = 0;
        // Destroyed voices count too, as their records are only marked. Two voices with 3 and 1
        // volumes set read "2 source voices, 4 volumes".
        for (const auto& voice : audio.voices) {
            volumes += voice.volumes.size();
            ratios += voice.frequencyRatios.size();
        }
        line += "; " + std::to_string(audio.voices.size()) + " source voices, " +
                std::to_string(volumes) + " volumes and " + std::to_string(ratios) +
                " frequency ratios set";
        for (const auto& engine : audio.engines) {
            line += "; engine flags " + std::to_string(engine.flags) + ", processor " +
                    std::to_string(engine.processor);
        }
        if (!audio.library.empty()) {
            line += "; from " + audio.library;
        }
        // Cuts the text to size - 1 characters and always terminates it.
        std::snprintf(text, static_cast<std::size_t>(size), "%s", line.c_str());
        return 1;
    });
}

// Answers the number of violations, so 0 is the good result here, and also the answer when no
// session is open. That is why Guarded is given 1 for an exception.
int StandInCloseSession() {
    return Guarded(
        "close session",
        [] {
            if (!session) {
                return 0;
            }
            std::string error;
            // Counted before the reset, which takes the failure list and the audio record with it.
            // Two failures and a timeline that cannot be written make 3.
            int violations = static_cast<int>(session->Failures().size());
            if (!audioTimelineFile.empty() &&
                !standin::WriteAudioTimeline(session->world().audio, audioTimelineFile, error)) {
                std::cout << "stand-in: " << error << std::endl;
                violations += 1;
            }
            session.reset();
            return violations;
        },
        1);
}

}  // extern "C"
