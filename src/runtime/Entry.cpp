// The library entry: the loader calls it when the script host loads or unloads us.
#include <cstdint>

#include "platform/Host.h"
#include "runtime/Keyboard.h"
#include "runtime/Log.h"
#include "runtime/Routines.h"

namespace {
constexpr std::uint32_t kProcessDetach = 0;
constexpr std::uint32_t kProcessAttach = 1;
}  // namespace

// The host's functions are bound before this runs: on Windows the loader resolved the
// plug-in's imports from the host library (and would not have loaded it without one).
extern "C" ADDON_ENTRY_EXPORT int DllMain(void* module, std::uint32_t reason, void* /*reserved*/) {
    if (reason == kProcessAttach) {
        StartLog();
        host::scriptRegister(module, MainRoutine);
        host::scriptRegisterAdditionalThread(module, VehicleRoutine);
        host::keyboardHandlerRegister(OnKeyboardMessage);
    } else if (reason == kProcessDetach) {
        host::scriptUnregister(module);
        host::keyboardHandlerUnregister(OnKeyboardMessage);
        StopLog();
    }
    return 1;
}
