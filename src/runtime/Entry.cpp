// The library entry: the loader calls it when the script host loads or unloads us.
#include <cstdint>
#include <iostream>

#include "platform/Host.h"
#include "runtime/Keyboard.h"
#include "runtime/Log.h"
#include "runtime/Routines.h"

namespace {
constexpr std::uint32_t kProcessDetach = 0;
constexpr std::uint32_t kProcessAttach = 1;

// Only a host we bound at attach may be called at detach.
bool hostBound = false;
}  // namespace

extern "C" ADDON_ENTRY_EXPORT int DllMain(void* module, std::uint32_t reason, void* /*reserved*/) {
    if (reason == kProcessAttach) {
        StartLog();
        hostBound = host::BindScriptHost();
        if (!hostBound) {
            LogLine(std::cerr, "AddonVehicles " ADDON_VERSION
                               ": the script host is not loaded or incomplete; the plug-in "
                               "stays inactive");
        } else {
            host::scriptRegister(module, MainRoutine);
            host::scriptRegisterAdditionalThread(module, VehicleRoutine);
            host::keyboardHandlerRegister(OnKeyboardMessage);
        }
    } else if (reason == kProcessDetach && hostBound) {
        host::scriptUnregister(module);
        host::keyboardHandlerUnregister(OnKeyboardMessage);
        hostBound = false;
    }
    if (reason == kProcessDetach) {
        StopLog();
    }
    return 1;
}
