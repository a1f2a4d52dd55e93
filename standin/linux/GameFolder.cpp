// The session's game folder and clock on a POSIX system (Linux, and the browser's in-memory
// file system): the game folder is a fresh temporary folder the session enters; the clock is
// the frame count times the frame step.
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "host/Session.h"

namespace standin {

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
