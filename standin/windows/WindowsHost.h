// What the Windows stand-in's parts tell one another.
#pragma once

#include "RunnerApi.h"

namespace standin {

// Set by the runner when it opens a session; Session::Load and Unload go through it.
void SetPluginLoader(StandInPluginLoader load, StandInPluginFreer free);

// How the session's frames follow time (StandInSetup's sessionClock and paced).
void SetClock(bool sessionClock, bool paced);

// Points the module's import of `function` at `replacement`; false when it has none.
bool RedirectImport(void* module, const char* function, void* replacement);

// Points the plug-in's look-ups of the XAudio2 entries at watchers that record, in the
// world's audio record, the engine and mastering voice it makes through the real library.
// Answers false when the plug-in does not look anything up the way this can watch.
bool WatchPluginAudio(void* module);

}  // namespace standin
