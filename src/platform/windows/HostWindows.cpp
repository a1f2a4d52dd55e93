// The real host: the script host's functions bound by their exported (MSVC-decorated) names
// in the already loaded host library, and the Win32 calls made directly. Nothing here is
// linked against the host library, so the plug-in imports only Windows system DLLs.
#include <windows.h>

#include "platform/Host.h"
#include "platform/windows/ScriptHostNames.h"

namespace {

struct ScriptHostFunctions {
    void (*scriptRegister)(HMODULE, void (*)());
    void (*scriptRegisterAdditionalThread)(HMODULE, void (*)());
    void (*scriptUnregister)(HMODULE);
    void (*scriptWait)(DWORD);
    void (*keyboardHandlerRegister)(host::KeyboardHandler);
    void (*keyboardHandlerUnregister)(host::KeyboardHandler);
    void (*nativeInit)(UINT64);
    void (*nativePush64)(UINT64);
    PUINT64 (*nativeCall)();
    PUINT64 (*getGlobalPtr)(int);
};

ScriptHostFunctions scriptHost{};

template <class Function>
bool Bind(HMODULE library, const char* exportName, Function& target) {
    FARPROC address = GetProcAddress(library, exportName);
    // Through void(*)() so that the conversion between function types is explicit.
    target = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
    return address != nullptr;
}

}  // namespace

namespace host {

bool BindScriptHost() {
    HMODULE library = GetModuleHandleA("ScriptHookRDR2.dll");
    if (library == nullptr) {
        return false;
    }
    ScriptHostFunctions bound{};
    using namespace scripthost;
    const bool complete =
        Bind(library, kScriptRegister, bound.scriptRegister) &&
        Bind(library, kScriptRegisterAdditionalThread, bound.scriptRegisterAdditionalThread) &&
        Bind(library, kScriptUnregister, bound.scriptUnregister) &&
        Bind(library, kScriptWait, bound.scriptWait) &&
        Bind(library, kKeyboardHandlerRegister, bound.keyboardHandlerRegister) &&
        Bind(library, kKeyboardHandlerUnregister, bound.keyboardHandlerUnregister) &&
        Bind(library, kNativeInit, bound.nativeInit) &&
        Bind(library, kNativePush64, bound.nativePush64) &&
        Bind(library, kNativeCall, bound.nativeCall) &&
        Bind(library, kGetGlobalPtr, bound.getGlobalPtr);
    // All or nothing: a host missing one function is not one we can safely call.
    if (!complete) {
        return false;
    }
    scriptHost = bound;
    return true;
}

void scriptRegister(Module module, ScriptRoutine routine) {
    scriptHost.scriptRegister(static_cast<HMODULE>(module), routine);
}
void scriptRegisterAdditionalThread(Module module, ScriptRoutine routine) {
    scriptHost.scriptRegisterAdditionalThread(static_cast<HMODULE>(module), routine);
}
void scriptUnregister(Module module) {
    scriptHost.scriptUnregister(static_cast<HMODULE>(module));
}
void scriptWait(std::uint32_t milliseconds) {
    scriptHost.scriptWait(milliseconds);
}
void keyboardHandlerRegister(KeyboardHandler handler) {
    scriptHost.keyboardHandlerRegister(handler);
}
void keyboardHandlerUnregister(KeyboardHandler handler) {
    scriptHost.keyboardHandlerUnregister(handler);
}
void nativeInit(std::uint64_t hash) {
    scriptHost.nativeInit(hash);
}
void nativePush64(std::uint64_t slot) {
    scriptHost.nativePush64(slot);
}
std::uint64_t* nativeCall() {
    return scriptHost.nativeCall();
}
std::uint64_t* getGlobalPtr(std::int32_t index) {
    return scriptHost.getGlobalPtr(index);
}

std::int32_t GetSystemMetrics(std::int32_t index) {
    return ::GetSystemMetrics(index);
}
WindowHandle FindWindowA(const char* className, const char* windowName) {
    return ::FindWindowA(className, windowName);
}
std::int32_t GetWindowRect(WindowHandle window, Rect* rect) {
    RECT r{};
    const BOOL ok = ::GetWindowRect(static_cast<HWND>(window), &r);
    if (ok) {
        *rect = Rect{r.left, r.top, r.right, r.bottom};
    }
    return ok;
}
std::uint32_t GetTickCount() {
    return ::GetTickCount();
}

FileHandle CreateFileA(const char* path, std::uint32_t access, std::uint32_t shareMode,
                       std::uint32_t creationDisposition) {
    return ::CreateFileA(path, access, shareMode, nullptr, creationDisposition, 0, nullptr);
}
std::uint32_t SetFilePointer(FileHandle file, std::int32_t distance, std::uint32_t moveMethod) {
    return ::SetFilePointer(file, distance, nullptr, moveMethod);
}
std::int32_t ReadFile(FileHandle file, void* destination, std::uint32_t bytesToRead,
                      std::uint32_t* bytesRead) {
    DWORD read = 0;
    const BOOL ok = ::ReadFile(file, destination, bytesToRead, &read, nullptr);
    *bytesRead = read;
    return ok;
}
std::int32_t CloseHandle(FileHandle file) {
    return ::CloseHandle(file);
}
std::uint32_t GetLastError() {
    return ::GetLastError();
}

}  // namespace host
