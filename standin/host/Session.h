// A session of the stand-in host: loads the plug-in as the game would, runs frames,
// delivers keys and controls, and records every native call.
//
// Frame order, each frame:
//   1. time: the frame's tick is the previous tick plus the frame step (default 16 ms);
//   2. queued key messages go to the keyboard handler, stamped with the frame's tick;
//   3. controls take the state set for this frame (held, just pressed, just released) and
//      last frame's disables are lifted; the HUD draw list starts empty;
//   4. every routine that is due runs, in registration order (the menu routine, then the
//      vehicle routine), one at a time, each until it calls scriptWait;
//   5. the frame's draw list becomes the last complete HUD.
// scriptWait(ms) makes a routine due on the first later frame whose tick has reached the
// tick of its call plus ms, so scriptWait(0) resumes on the next frame.
//
// On Windows the plug-in reads the real clock, so the tick is the real one: a frame starts
// one frame step after the last (the session sleeps the difference), and key messages are
// stamped by the plug-in with the real tick as they are delivered. Unless the runner asks for
// the session's clock: then the ticks are as above and the plug-in's GetTickCount answers
// them (windows/SessionWindows.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/CallRecord.h"
#include "platform/Host.h"
#include "world/World.h"

namespace standin {

class Scheduler;

struct Options {
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool windowPresent = true;
    int windowWidth = -1;  // -1: as wide as the screen
    std::uint32_t frameStepMs = 16;
    std::uint32_t startTick = 100000;
    std::string configFile;   // becomes vehicleconfig.json in the game folder
    std::string soundFolder;  // becomes the game folder's sound folder
    // The author's own props, streamed into the game by their own files: object models the
    // game's list does not name. A name neither listed nor declared never loads.
    std::vector<std::string> ownModels;
    std::string traceFile;  // JSON Lines, one object per native call, whatever is recorded
    // Which calls stay in memory for Calls(): all, the last `recordFrames` frames' (1 or
    // more), or none. Counts of calls are kept either way.
    Recording recording = Recording::All;
    int recordFrames = 1;
    // Runs the due routines last registered first. The game's order among script threads is
    // its own: a plug-in must work whichever of its routines runs first in a frame.
    bool routinesLastFirst = false;
    // The water the world starts with (none by default; a session's `water` sets it later).
    Water water;
};

class Session {
public:
    explicit Session(Options options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the plug-in and runs its entry's attach; false (with Failures()) when it cannot.
    // Loading while loaded is refused as a violation: the game's loader would answer the same
    // module without attaching it again, which no test or script means to ask for.
    bool Load(const std::string& pluginPath);
    // Runs the entry's detach, ends the routines wherever they wait, unloads the library.
    void Unload();
    bool Loaded() const { return library_ != nullptr; }

    // Runs frames; stops early and answers false once a contract violation is recorded.
    bool RunFrames(int count);
    // Runs frames until `done` holds after a frame, at most `limit` frames; answers whether
    // it came to hold (false too once a contract violation is recorded).
    bool RunUntil(const std::function<bool()>& done, int limit);
    // Called after every frame, once the world has moved (the simulator's world log).
    void OnFrameEnd(std::function<void()> observer) { frameObserver_ = std::move(observer); }

    // Queues a keyboard message for the start of the next frame, by virtual-key code.
    void QueueKey(std::uint32_t virtualKey, bool down);
    // Delivers a keyboard message at once, between frames, stamped with the current tick:
    // as a message that arrives while the routines wait.
    void SendKeyNow(std::uint32_t virtualKey, bool down);
    void SetControl(std::uint32_t control, bool held);  // from the next frame on
    void TapControl(std::uint32_t control);             // held for the next frame only
    void SetFrameStep(std::uint32_t milliseconds) { options_.frameStepMs = milliseconds; }

    World& world() { return TheWorld(); }
    // The recorded calls, oldest first (see Options::recording).
    const std::deque<NativeCallRecord>& Calls() const { return calls_.Records(); }
    std::vector<const NativeCallRecord*> CallsTo(std::uint64_t hash) const;
    // Calls made this session, recorded or not: all of them, or those to one native.
    std::uint64_t CallCount() const { return callCount_; }
    std::uint64_t CallCount(std::string_view nativeName) const;
    // Distinct texts the recorded calls keep.
    std::size_t RecordedTexts() const { return calls_.Texts(); }
    const std::vector<std::string>& Failures() const;
    // Names of the routines registered so far ("main", "vehicle"), and the keyboard handler.
    std::vector<std::string> RegisteredRoutines() const;
    bool KeyboardHandlerRegistered() const;
    // Where the plug-in runs: the folder holding vehicleconfig.json and the sounds.
    const std::string& GameFolder() const { return gameFolder_; }

private:
    // The platform's part (SessionLinux.cpp, windows/SessionWindows.cpp).
    void PrepareGameFolder();
    void LeaveGameFolder();
    void AdvanceClock();  // moves the world's tick to this frame's
    // At unload: anything the plug-in left registered is a violation, and is ended with
    // `end` (unwound while the plug-in's code is mapped, dropped once it is gone).
    void DropLeftRegistrations(void (Scheduler::*end)());
    // A second Load while loaded is a violation (see Load).
    bool RefuseSecondLoad();

    Options options_;
    void* library_ = nullptr;
    std::string pluginPath_;
    std::string gameFolder_;
    std::string previousFolder_;
    CallLog calls_;
    std::uint64_t callCount_ = 0;
    std::vector<std::uint64_t> callsPerNative_;  // by NativeDescriptor::index
    std::vector<std::pair<std::uint32_t, bool>> queuedKeys_;
    std::ofstream trace_;
    std::function<void()> frameObserver_;

    friend void RecordCall(const NativeCallRecord& live);
};

// The session being run, if any.
Session* CurrentSession();

// A contract violation: the plug-in called the host in a way the game would not accept.
void Fail(const std::string& message);

// Kept by the script host's side (HostExports.cpp): the plug-in's keyboard handler.
void SetKeyboardHandler(host::KeyboardHandler handler);
host::KeyboardHandler KeyboardHandler();

// Hands one native call to the running session's recording, while its slots are the
// plug-in's: the trace line is written and the call counted; the log keeps a copy.
void RecordCall(const NativeCallRecord& live);

}  // namespace standin
