// The session's Linux side: the plug-in is a shared library the session maps itself and
// enters through its exported entry (the game folder and the clock: GameFolder.cpp).
#include <dlfcn.h>

#include <filesystem>

#include "host/Scheduler.h"
#include "host/Session.h"

namespace standin {

namespace {

using LibraryEntry = int (*)(void*, std::uint32_t, void*);
constexpr std::uint32_t kProcessDetach = 0;
constexpr std::uint32_t kProcessAttach = 1;

}  // namespace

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

}  // namespace standin
