// The session's Linux side: the plug-in is a shared library the session maps itself and
// enters through its exported entry; the game folder is a fresh temporary folder; the
// clock is the frame count times the frame step.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "host/Scheduler.h"
#include "host/Session.h"

namespace standin {

namespace {

using LibraryEntry = int (*)(void*, std::uint32_t, void*);
constexpr std::uint32_t kProcessDetach = 0;
constexpr std::uint32_t kProcessAttach = 1;

}  // namespace

void Session::PrepareGameFolder() {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/addon-game-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        Fail("cannot make a game folder");
        return;
    }
    gameFolder_ = pattern;
    std::error_code error;
    if (!options_.configFile.empty()) {
        fs::copy_file(options_.configFile, gameFolder_ + "/vehicleconfig.json", error);
        if (error) {
            std::cerr << "stand-in: cannot copy " << options_.configFile << ": " << error.message()
                      << std::endl;
        }
    }
    if (!options_.soundFolder.empty()) {
        fs::create_directory_symlink(fs::absolute(options_.soundFolder),
                                     gameFolder_ + "/Kettlecoach", error);
        if (error) {
            std::cerr << "stand-in: cannot link " << options_.soundFolder << ": " << error.message()
                      << std::endl;
        }
    }
    previousFolder_ = fs::current_path().string();
    // The plug-in opens its files by bare name, relative to the game's folder.
    if (::chdir(gameFolder_.c_str()) != 0) {
        Fail("cannot enter the game folder " + gameFolder_);
    }
}

bool Session::Load(const std::string& pluginPath) {
    if (RefuseSecondLoad()) {
        return false;
    }
    if (gameFolder_.empty()) {
        PrepareGameFolder();
    }
    pluginPath_ = std::filesystem::absolute(pluginPath).string();
    library_ = ::dlopen(pluginPath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        Fail(std::string("cannot load the plug-in: ") + ::dlerror());
        return false;
    }
    auto entry = reinterpret_cast<LibraryEntry>(::dlsym(library_, "DllMain"));
    if (entry == nullptr) {
        Fail("the plug-in has no library entry (DllMain)");
        ::dlclose(library_);
        library_ = nullptr;
        return false;
    }
    if (entry(library_, kProcessAttach, nullptr) != 1) {
        Fail("the library entry refused the attach");
    }
    return Failures().empty();
}

void Session::Unload() {
    if (library_ == nullptr) {
        return;
    }
    auto entry = reinterpret_cast<LibraryEntry>(::dlsym(library_, "DllMain"));
    if (entry != nullptr && entry(library_, kProcessDetach, nullptr) != 1) {
        Fail("the library entry refused the detach");
    }
    // Whatever the plug-in left registered must end before its code is unmapped.
    DropLeftRegistrations(&Scheduler::EndAll);
    ::dlclose(library_);
    library_ = nullptr;
    // Loading again must start from the values at load, so the library must really go.
    if (void* still = ::dlopen(pluginPath_.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        ::dlclose(still);
        Fail("the plug-in stayed mapped after unload");
    }
}

void Session::LeaveGameFolder() {
    if (!previousFolder_.empty()) {
        if (::chdir(previousFolder_.c_str()) != 0) {
            std::cerr << "stand-in: cannot return to " << previousFolder_ << std::endl;
        }
    }
    if (!gameFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(gameFolder_, ignored);
    }
}

void Session::AdvanceClock() {
    TheWorld().tick += options_.frameStepMs;
}

}  // namespace standin
