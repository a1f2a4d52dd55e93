// The real script host: its functions imported from its library. The import table names each
// function by its exported (MSVC-decorated) name, so the Windows loader brings the host
// library in with the plug-in and binds every function before the entry runs, whichever of
// the two is loaded first; without the host, it refuses to load the plug-in at all.
#include <windows.h>

#include "platform/Host.h"

// Declared by the plain names ScriptHookRDR2.def gives them; the import library made from it
// maps each to its decorated export. The types are the host's documented signatures.
extern "C" {
__declspec(dllimport) void ScriptHostScriptRegister(HMODULE module, void (*routine)());
__declspec(dllimport) void ScriptHostScriptRegisterAdditionalThread(HMODULE module,
                                                                    void (*routine)());
__declspec(dllimport) void ScriptHostScriptUnregister(HMODULE module);
__declspec(dllimport) void ScriptHostScriptWait(DWORD milliseconds);
__declspec(dllimport) void ScriptHostKeyboardHandlerRegister(host::KeyboardHandler handler);
__declspec(dllimport) void ScriptHostKeyboardHandlerUnregister(host::KeyboardHandler handler);
__declspec(dllimport) void ScriptHostNativeInit(UINT64 hash);
__declspec(dllimport) void ScriptHostNativePush64(UINT64 slot);
__declspec(dllimport) PUINT64 ScriptHostNativeCall();
__declspec(dllimport) PUINT64 ScriptHostGetGlobalPtr(int index);
}

namespace host {

void scriptRegister(Module module, ScriptRoutine routine) {
    ScriptHostScriptRegister(static_cast<HMODULE>(module), routine);
}
void scriptRegisterAdditionalThread(Module module, ScriptRoutine routine) {
    ScriptHostScriptRegisterAdditionalThread(static_cast<HMODULE>(module), routine);
}
void scriptUnregister(Module module) {
    ScriptHostScriptUnregister(static_cast<HMODULE>(module));
}
void scriptWait(std::uint32_t milliseconds) {
    ScriptHostScriptWait(milliseconds);
}
void keyboardHandlerRegister(KeyboardHandler handler) {
    ScriptHostKeyboardHandlerRegister(handler);
}
void keyboardHandlerUnregister(KeyboardHandler handler) {
    ScriptHostKeyboardHandlerUnregister(handler);
}
void nativeInit(std::uint64_t hash) {
    ScriptHostNativeInit(hash);
}
void nativePush64(std::uint64_t slot) {
    ScriptHostNativePush64(slot);
}
std::uint64_t* nativeCall() {
    return ScriptHostNativeCall();
}
std::uint64_t* getGlobalPtr(std::int32_t index) {
    return ScriptHostGetGlobalPtr(index);
}

}  // namespace host
