// The Win32 calls the plug-in makes, answered from the stand-in world: a configurable screen
// and game window, the simulated clock, and files read from the real file system.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Host.h"
#include "world/World.h"

namespace {

std::uint32_t lastError = 0;

}  // namespace

namespace host {

using standin::TheWorld;
using standin::World;

std::int32_t GetSystemMetrics(std::int32_t index) {
    const World& world = TheWorld();
    if (index == kMetricScreenWidth) {
        return world.screen.width;
    }
    if (index == kMetricScreenHeight) {
        return world.screen.height;
    }
    return 0;
}

namespace {
// Any non-null value will do: the plug-in only hands it back to GetWindowRect.
int gameWindowToken;
}  // namespace

WindowHandle FindWindowA(const char* className, const char* windowName) {
    const World& world = TheWorld();
    if (!world.screen.windowPresent || className != nullptr || windowName == nullptr ||
        std::strcmp(windowName, "Red Dead Redemption 2") != 0) {
        return nullptr;
    }
    return &gameWindowToken;
}

std::int32_t GetWindowRect(WindowHandle window, Rect* rect) {
    const World& world = TheWorld();
    if (window != &gameWindowToken || !world.screen.windowPresent || rect == nullptr) {
        return 0;
    }
    *rect = Rect{0, 0, world.screen.windowWidth, world.screen.windowHeight};
    return 1;
}

std::uint32_t GetTickCount() {
    return TheWorld().tick;
}

FileHandle CreateFileA(const char* path, std::uint32_t access, std::uint32_t /*shareMode*/,
                       std::uint32_t creationDisposition) {
    if (access != kGenericRead || creationDisposition != kOpenExisting) {
        lastError = 5;  // ERROR_ACCESS_DENIED: the stand-in only reads
        return InvalidFileHandle();
    }
    // Windows paths use backslashes; the game folder is a Linux folder.
    std::string local = path;
    for (char& c : local) {
        if (c == '\\') {
            c = '/';
        }
    }
    std::FILE* file = std::fopen(local.c_str(), "rb");
    if (file == nullptr) {
        lastError = errno == ENOENT ? 2 /*ERROR_FILE_NOT_FOUND*/ : 5 /*ERROR_ACCESS_DENIED*/;
        return InvalidFileHandle();
    }
    return file;
}

std::uint32_t SetFilePointer(FileHandle file, std::int32_t distance, std::uint32_t moveMethod) {
    auto* stream = static_cast<std::FILE*>(file);
    const int origin = moveMethod == kFileCurrent ? SEEK_CUR : SEEK_SET;
    if (std::fseek(stream, distance, origin) != 0) {
        lastError = 131;  // ERROR_NEGATIVE_SEEK
        return kInvalidSetFilePointer;
    }
    return static_cast<std::uint32_t>(std::ftell(stream));
}

std::int32_t ReadFile(FileHandle file, void* destination, std::uint32_t bytesToRead,
                      std::uint32_t* bytesRead) {
    auto* stream = static_cast<std::FILE*>(file);
    const std::size_t read = std::fread(destination, 1, bytesToRead, stream);
    if (bytesRead != nullptr) {
        *bytesRead = static_cast<std::uint32_t>(read);
    }
    if (read < bytesToRead && std::ferror(stream)) {
        lastError = 30;  // ERROR_READ_FAULT
        return 0;
    }
    return 1;
}

std::int32_t CloseHandle(FileHandle file) {
    if (file == nullptr || file == InvalidFileHandle()) {
        lastError = 6;  // ERROR_INVALID_HANDLE
        return 0;
    }
    std::fclose(static_cast<std::FILE*>(file));
    return 1;
}

std::uint32_t GetLastError() {
    return lastError;
}

}  // namespace host
