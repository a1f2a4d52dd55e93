// The session's side in the browser: the plug-in is linked into the same WebAssembly module
// as the stand-in, so loading it is calling its library entry; the game folder and the clock
// are the POSIX ones (linux/GameFolder.cpp), on emscripten's in-memory file system.
//
// A module cannot unmap part of itself, so the plug-in's values at load exist once per
// module: a second load after an unload would start from what the first run left. It is
// refused as a violation; the page loads afresh by making a new module.
#include <cstdint>

#include "host/Scheduler.h"
#include "host/Session.h"

extern "C" int DllMain(void* module, std::uint32_t reason, void* reserved);
// The plug-in's record of everything it keeps (runtime/PluginState.h), made anew.
void ResetPluginState();

namespace standin {

namespace {

constexpr std::uint32_t kProcessDetach = 0;
constexpr std::uint32_t kProcessAttach = 1;

// What the plug-in is given as its module handle: an address no one else hands out.
char pluginModule;
bool loadedBefore = false;

}  // namespace

bool Session::Load(const std::string& /*pluginPath: the plug-in is linked in*/) {
    if (RefuseSecondLoad()) {
        return false;
    }
    if (loadedBefore) {
        Fail(
            "the plug-in was loaded before in this module and cannot start afresh; make a "
            "new module to load it again");
        return false;
    }
    if (gameFolder_.empty()) {
        PrepareGameFolder();
    }
    loadedBefore = true;
    // A library's values are made as it loads: the plug-in measures the screen then. The
    // module made them when the page made it, before there was a session, so they are made
    // again now, as the loader would.
    ResetPluginState();
    library_ = &pluginModule;
    if (DllMain(library_, kProcessAttach, nullptr) != 1) {
        Fail("the library entry refused the attach");
    }
    return Failures().empty();
}

void Session::Unload() {
    if (library_ == nullptr) {
        return;
    }
    if (DllMain(library_, kProcessDetach, nullptr) != 1) {
        Fail("the library entry refused the detach");
    }
    DropLeftRegistrations(&Scheduler::EndAll);
    library_ = nullptr;
}

}  // namespace standin
