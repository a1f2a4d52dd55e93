// Everything the plug-in needs from outside the game logic: the script host, the few
// Win32 calls, and (later) the audio engine. Game logic includes only this header.
//
// Two implementations exist and exactly one is linked:
//   - src/platform/windows/  binds the real script host by its exported names and calls
//                            the real Win32 functions (the shipped plug-in);
//   - standin/               the deterministic stand-in host, game and Win32 on Linux.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define ADDON_ENTRY_EXPORT
#else
// The stand-in loader looks the entry up by name, as the Windows loader finds DllMain.
#define ADDON_ENTRY_EXPORT __attribute__((visibility("default")))
#endif

namespace host {

using Module = void*;
using ScriptRoutine = void (*)();
// Key code, repeat count, scan code, then the extended, Alt, was-down and is-up flags.
using KeyboardHandler = void (*)(std::uint32_t key, std::uint16_t repeats, std::uint8_t scanCode,
                                 std::int32_t isExtended, std::int32_t isWithAlt,
                                 std::int32_t wasDownBefore, std::int32_t isUpNow);

// Binds the script host's functions. The Windows side looks them up in the loaded host
// library and answers false when it is not there; nothing below may be called then.
bool BindScriptHost();

// The script host.
void scriptRegister(Module module, ScriptRoutine routine);
void scriptRegisterAdditionalThread(Module module, ScriptRoutine routine);
void scriptUnregister(Module module);
void scriptWait(std::uint32_t milliseconds);
void keyboardHandlerRegister(KeyboardHandler handler);
void keyboardHandlerUnregister(KeyboardHandler handler);
void nativeInit(std::uint64_t hash);
void nativePush64(std::uint64_t slot);
std::uint64_t* nativeCall();
std::uint64_t* getGlobalPtr(std::int32_t index);

// Win32.
constexpr std::int32_t SM_CXSCREEN = 0;
constexpr std::int32_t SM_CYSCREEN = 1;

using WindowHandle = void*;
struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};
static_assert(sizeof(Rect) == 16, "RECT is four LONGs");

std::int32_t GetSystemMetrics(std::int32_t index);
WindowHandle FindWindowA(const char* className, const char* windowName);
std::int32_t GetWindowRect(WindowHandle window, Rect* rect);
std::uint32_t GetTickCount();

// Files, read the Win32 way so that WAV clips load exactly as they do in the game.
using FileHandle = void*;
constexpr std::uint32_t GENERIC_READ = 0x80000000u;
constexpr std::uint32_t FILE_SHARE_READ = 0x1;
constexpr std::uint32_t OPEN_EXISTING = 3;
constexpr std::uint32_t FILE_BEGIN = 0;
constexpr std::uint32_t FILE_CURRENT = 1;
constexpr std::uint32_t INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
inline FileHandle InvalidFileHandle() {
    return reinterpret_cast<FileHandle>(~std::uintptr_t{0});
}

FileHandle CreateFileA(const char* path, std::uint32_t access, std::uint32_t shareMode,
                       std::uint32_t creationDisposition);
std::uint32_t SetFilePointer(FileHandle file, std::int32_t distance, std::uint32_t moveMethod);
std::int32_t ReadFile(FileHandle file, void* destination, std::uint32_t bytesToRead,
                      std::uint32_t* bytesRead);
std::int32_t CloseHandle(FileHandle file);
std::uint32_t GetLastError();

}  // namespace host
