// The test-only entry points of the Windows stand-in script host, for addon-runner. They are
// exported by plain names beside the script host's own (ScriptHookRDR2.def.in); the game's
// script host has none of them and the plug-in never looks for them.
#pragma once

#include <cstdint>

extern "C" {

// The session decides when the plug-in is mapped and unmapped; the runner's own process
// does it, so the Windows loader runs the plug-in's entry as in the game.
using StandInPluginLoader = void* (*)(const char* path);  // the module, or null
using StandInPluginFreer = int (*)(void* module);         // non-zero once freed

struct StandInSetup {
    const char* pluginPath;  // as LoadLibraryA takes it
    const char* configFile;  // copied to vehicleconfig.json in the working folder; null: none
    std::uint32_t frameStepMs;
    StandInPluginLoader load;
    StandInPluginFreer free;
    // The session's files, as addon-sim writes them; null: not written.
    const char* traceFile;          // every native call, JSON Lines
    const char* worldFile;          // every entity, frame by frame, JSON Lines
    const char* audioTimelineFile;  // each source voice's calls, written at close
    // Non-zero: frames take the session's ticks, as on Linux, and the plug-in's GetTickCount
    // answers them, so a session makes the same calls at the same frames on both platforms;
    // zero: the real clock. Pacing keeps each frame one step of real time after the last
    // either way, so that the real audio engine plays what the frames hand it; without it
    // the session-clock frames run as fast as they can.
    int sessionClock;
    int paced;
    // The author's own props (object models the game's list does not name), one a line.
    const char* ownModels;
};

// Each answers non-zero on success and prints the reason of a failure on standard output.
using StandInOpenSessionFunction = int (*)(const StandInSetup* setup);
using StandInLoadPluginFunction = int (*)();
// Plays a script in the simulator's language; checks that fail are counted, not fatal.
using StandInRunScriptFunction = int (*)(const char* script, int* checksPassed, int* checksFailed);
using StandInUnloadPluginFunction = int (*)();  // a no-op when the plug-in is not loaded
using StandInRoutineCountFunction = int (*)();
using StandInKeyboardHandlerRegisteredFunction = int (*)();
// One line on what the plug-in did with the real audio engine.
using StandInDescribeAudioFunction = int (*)(char* text, int size);
// Ends the session; answers the number of contract violations it recorded.
using StandInCloseSessionFunction = int (*)();
}
