// The real Win32 calls, made directly. (The script host's functions are imported in
// ScriptHostWindows.cpp, which only the plug-in links: the checker uses these alone.)
#include <windows.h>

#include "platform/Host.h"

namespace host {

std::int32_t GetSystemMetrics(std::int32_t index) {
    // The leading :: selects the Win32 function; without it the name would resolve to this
    // wrapper, which would call itself endlessly.
    return ::GetSystemMetrics(index);
}
WindowHandle FindWindowA(const char* className, const char* windowName) {
    return ::FindWindowA(className, windowName);
}
std::int32_t GetWindowRect(WindowHandle window, Rect* rect) {
    RECT r{};
    const BOOL ok = ::GetWindowRect(static_cast<HWND>(window), &r);
    // On failure the caller's rect keeps its old contents, so the result must be checked before
    // using it.
    if (ok) {
        *rect = Rect{r.left, r.top, r.right, r.bottom};
    }
    return ok;
}
std::uint32_t GetTickCount() {
    // Milliseconds since boot, wrapping to 0 after about 49.7 days.
    return ::GetTickCount();
}

FileHandle CreateFileA(const char* path, std::uint32_t access, std::uint32_t shareMode,
                       std::uint32_t creationDisposition) {
    // Failure gives INVALID_HANDLE_VALUE, not null.
    return ::CreateFileA(path, access, shareMode, nullptr, creationDisposition, 0, nullptr);
}
std::uint32_t SetFilePointer(FileHandle file, std::int32_t distance, std::uint32_t moveMethod) {
    // With no high half passed, the signed 32-bit distance limits one move to about 2 GiB either
    // way.
    return ::SetFilePointer(file, distance, nullptr, moveMethod);
}
std::int32_t ReadFile(FileHandle file, void* destination, std::uint32_t bytesToRead,
                      std::uint32_t* bytesRead) {
    DWORD read = 0;
    // At end of file this succeeds with a count of 0.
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
