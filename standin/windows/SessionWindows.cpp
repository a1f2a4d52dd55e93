// The session's Windows side. The runner's process maps the plug-in, so the Windows loader
// runs its entry (and, at unmapping, ends its routines under the loader lock). The runner
// starts in the game's folder. The plug-in reads the real clock, so frames follow it: each
// starts one frame step after the last, and the world's tick is the real tick. With the
// session's clock the ticks are the session's own, as on Linux, and the plug-in's import of
// GetTickCount answers them: the same session then makes the same calls at the same frames
// on both platforms.
#include "host/Session.h"

#include <windows.h>

#include <filesystem>

#include "WindowsHost.h"
#include "host/Scheduler.h"

namespace standin {

namespace {

StandInPluginLoader loadPlugin = nullptr;
StandInPluginFreer freePlugin = nullptr;

bool frameStarted = false;
DWORD lastFrameAt = 0;
bool useSessionClock = false;
bool pacedFrames = true;

DWORD WINAPI SessionTickCount() {
    return TheWorld().tick;
}

}  // namespace

void SetClock(bool sessionClock, bool paced) {
    useSessionClock = sessionClock;
    pacedFrames = paced;
}

void SetPluginLoader(StandInPluginLoader load, StandInPluginFreer free) {
    loadPlugin = load;
    freePlugin = free;
}

void Session::PrepareGameFolder() {
    namespace fs = std::filesystem;
    gameFolder_ = fs::current_path().string();
    // MinGW's std::filesystem takes any existing file for the source itself (it compares
    // inode numbers, which are always 0 on Windows); the system copies it properly.
    if (!options_.configFile.empty() &&
        !CopyFileA(options_.configFile.c_str(), "vehicleconfig.json", FALSE)) {
        Fail("cannot copy " + options_.configFile + " to vehicleconfig.json: error " +
             std::to_string(GetLastError()));
    }
    if (!options_.soundFolder.empty()) {
        std::error_code error;
        fs::remove_all("Kettlecoach", error);
        fs::copy(options_.soundFolder, "Kettlecoach", fs::copy_options::recursive, error);
        if (error) {
            Fail("cannot copy " + options_.soundFolder + " to Kettlecoach: " + error.message());
        }
    }
    // What the plug-in measured at load, before any session could answer for the system.
    World& world = TheWorld();
    world.screen.width = GetSystemMetrics(SM_CXSCREEN);
    world.screen.height = GetSystemMetrics(SM_CYSCREEN);
    HWND window = FindWindowA(nullptr, "Red Dead Redemption 2");
    RECT rect{};
    world.screen.windowPresent = window != nullptr && GetWindowRect(window, &rect);
    world.screen.windowWidth = world.screen.windowPresent ? rect.right - rect.left : 0;
    world.screen.windowHeight = world.screen.windowPresent ? rect.bottom - rect.top : 0;
    frameStarted = false;
    if (!useSessionClock) {
        world.tick = GetTickCount();
    }
}

void Session::LeaveGameFolder() {
    // The folder is the runner's: what was copied in stays for a look after the run.
}

bool Session::Load(const std::string& pluginPath) {
    if (RefuseSecondLoad()) {
        return false;
    }
    if (gameFolder_.empty()) {
        PrepareGameFolder();
    }
    if (loadPlugin == nullptr) {
        Fail("no plug-in loader: the runner gives one when it opens the session");
        return false;
    }
    pluginPath_ = pluginPath;
    library_ = loadPlugin(pluginPath_.c_str());
    if (library_ == nullptr) {
        Fail("the runner could not load " + pluginPath_);
        return false;
    }
    // Before the first frame: the menu routine starts the audio engine then.
    WatchPluginAudio(library_);
    if (useSessionClock &&
        !RedirectImport(library_, "GetTickCount",
                        reinterpret_cast<void*>(reinterpret_cast<void (*)()>(&SessionTickCount)))) {
        Fail("the plug-in does not import GetTickCount: the session's clock cannot answer it");
    }
    return Failures().empty();
}

void Session::Unload() {
    if (library_ == nullptr) {
        return;
    }
    if (freePlugin(library_) == 0) {
        Fail("FreeLibrary refused the plug-in: error " + std::to_string(GetLastError()));
    }
    library_ = nullptr;
    // The plug-in's code is gone now: a routine it left cannot be unwound, only dropped.
    DropLeftRegistrations(&Scheduler::Abandon);
    // Loading again must start from the values at load, so the library must really go.
    if (GetModuleHandleA(pluginPath_.c_str()) != nullptr) {
        Fail("the plug-in stayed mapped after unload");
    }
}

void Session::AdvanceClock() {
    if (frameStarted && pacedFrames) {
        const DWORD due = lastFrameAt + options_.frameStepMs;
        const auto ahead = static_cast<std::int32_t>(due - GetTickCount());
        if (ahead > 0) {
            Sleep(static_cast<DWORD>(ahead));
        }
    }
    frameStarted = true;
    lastFrameAt = GetTickCount();
    TheWorld().tick = useSessionClock ? TheWorld().tick + options_.frameStepMs : lastFrameAt;
}

}  // namespace standin
