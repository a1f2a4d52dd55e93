/*
 * Sets up a simulated world, steps it frame by frame with queued keys and the plug-in's routines,
 * and counts and records native calls. The constructor publishes the session through a file-level
 * pointer, by which RecordCall() finds it. Fail() adds to a file-level list, and RunFrames()
 * starts no further frame once that list has an entry. Only one Session can exist at a time; its
 * destructor unloads the plug-in before ending what is left.
 */
#include "host/Session.h"

#include <cstdio>
#include <iostream>

#include "host/NativeRegistry.h"
#include "host/Scheduler.h"

namespace standin {

namespace {

Session* current = nullptr;
std::vector<std::string> failures;

}  // namespace

Session* CurrentSession() {
    return current;
}

// Reports and returns, so the caller goes on after a violation and has to stop by itself where it
// must.
void Fail(const std::string& message) {
    std::cerr << "stand-in: contract violation: " << message << std::endl;
    failures.push_back(message);
}

void RecordCall(const NativeCallRecord& live) {
    Session* session = current;
    if (session == nullptr) {
        return;
    }
    if (session->trace_.is_open()) {
        session->trace_ << live.TraceLine() << '\n';
    }
    session->callCount_ += 1;
    session->callsPerNative_[live.name.Native().index] += 1;
    session->calls_.Add(live);
}

Session::Session(Options options) : options_(std::move(options)) {
    if (current != nullptr) {
        std::cerr << "stand-in: only one session may run at a time" << std::endl;
        std::abort();
    }
    current = this;
    // Emptied before the option check below, whose own failure would otherwise be lost.
    failures.clear();
    calls_.Configure(options_.recording, options_.recordFrames);
    // One counter per descriptor, addressed by NativeDescriptor::index.
    callsPerNative_.assign(NativeDescriptors().size(), 0);
    if (options_.recording == Recording::LastFrames && options_.recordFrames < 1) {
        Fail("recording the last frames needs 1 frame or more, not " +
             std::to_string(options_.recordFrames));
    }
    World& world = TheWorld();
    // Replaces whatever an earlier session left in the shared world, so it must come before the
    // settings below.
    world = World{};
    world.screen.width = options_.screenWidth;
    world.screen.height = options_.screenHeight;
    world.screen.windowPresent = options_.windowPresent;
    // A negative width means as wide as the screen: with a 1920 screen, -1 gives 1920, while 0
    // stays 0.
    world.screen.windowWidth =
        options_.windowWidth < 0 ? options_.screenWidth : options_.windowWidth;
    world.screen.windowHeight = options_.screenHeight;
    world.tick = options_.startTick;
    world.water = options_.water;
    AddKnownModels(world);
    AddGameTextureDictionaries(world.streaming);
    for (const std::string& name : options_.ownModels) {
        DeclareOwnModel(world.streaming, name);
    }
    world.entities.playerPed =
        world.entities.Create(EntityKind::Ped, HashOfName("player_zero"), Vec3{0.0f, 0.0f, 0.0f})
            .handle;
    if (!options_.traceFile.empty()) {
        // Binary: the same bytes on Windows, whose text mode would end each line with CR LF.
        trace_.open(options_.traceFile, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!trace_) {
            Fail("cannot write the trace file " + options_.traceFile);
        }
    }
}

Session::~Session() {
    if (library_ != nullptr) {
        Unload();
    }
    TheScheduler().EndAll();
    SetKeyboardHandler(nullptr);
    LeaveGameFolder();
    // Cleared last, so that a native called while the plug-in unloads or its routines end is still
    // recorded.
    current = nullptr;
}

// The caller picks how leftover routines go: EndAll() unwinds them, while Abandon(), on Windows,
// drops them without entering their code again.
void Session::DropLeftRegistrations(void (Scheduler::*end)()) {
    if (!TheScheduler().Names().empty()) {
        Fail("the plug-in left script routines registered at unload");
        (TheScheduler().*end)();
    }
    if (KeyboardHandler() != nullptr) {
        Fail("the plug-in left its keyboard handler registered at unload");
        SetKeyboardHandler(nullptr);
    }
}

bool Session::RunFrames(int count) {
    World& world = TheWorld();
    // Failures are looked at between frames: a frame in which one occurs still runs to its end,
    // observer included, and no other follows. A count of 0 runs nothing and just tells whether
    // there are failures.
    for (int i = 0; i < count && failures.empty(); ++i) {
        world.frame += 1;
        world.frameStepMs = options_.frameStepMs;  // motion steps by it, never by a clock
        AdvanceClock();
        // The queue is taken over before any key is sent, so a key queued by the handler waits for
        // the next frame instead of changing the list being walked.
        const auto keys = std::move(queuedKeys_);
        queuedKeys_.clear();
        for (const auto& [key, down] : keys) {
            SendKeyNow(key, down);
        }
        world.BeginFrame();
        TheScheduler().RunFrame(world.frame, world.tick, options_.routinesLastFirst);
        world.EndFrame();
        if (frameObserver_) {
            frameObserver_();
        }
    }
    return failures.empty();
}

bool Session::RunUntil(const std::function<bool()>& done, int limit) {
    // The condition is asked only after a frame, so one that already holds still costs a frame.
    // Reaching the limit and a failure both give false; Failures() tells them apart.
    for (int i = 0; i < limit; ++i) {
        if (!RunFrames(1)) {
            return false;
        }
        if (done()) {
            return true;
        }
    }
    return false;
}

void Session::QueueKey(std::uint32_t virtualKey, bool down) {
    queuedKeys_.emplace_back(virtualKey, down);
}

void Session::SendKeyNow(std::uint32_t virtualKey, bool down) {
    host::KeyboardHandler handler = KeyboardHandler();
    // Without a handler the key is lost, not kept for one registered later.
    if (handler == nullptr) {
        return;
    }
    // Repeat count 1, no scan code, not extended, no Alt; a release was down before.
    handler(virtualKey, 1, 0, 0, 0, down ? 0 : 1, down ? 0 : 1);
}

void Session::SetControl(std::uint32_t control, bool held) {
    ControlState& state = TheWorld().input.Control(control);
    state.pending = held;
    // Cancels the release asked for by an earlier TapControl(), which would otherwise apply to a
    // control now meant to be held.
    state.releaseAfterNextFrame = false;
}

void Session::TapControl(std::uint32_t control) {
    ControlState& state = TheWorld().input.Control(control);
    state.pending = true;
    state.releaseAfterNextFrame = true;
}

std::vector<const NativeCallRecord*> Session::CallsTo(std::uint64_t hash) const {
    std::vector<const NativeCallRecord*> found;
    for (const auto& call : Calls()) {
        if (call.Hash() == hash) {
            // Points into the session's own records, so the result should be used before more
            // frames run and change them.
            found.push_back(&call);
        }
    }
    return found;
}

std::uint64_t Session::CallCount(std::string_view nativeName) const {
    for (const auto& [hash, native] : NativeDescriptors()) {
        // Names are compared without the database's leading underscore. An unknown name gives 0,
        // just like a native that was not called.
        if (nativeName == native.name) {
            return callsPerNative_[native.index];
        }
    }
    return 0;
}

bool Session::RefuseSecondLoad() {
    if (library_ == nullptr) {
        return false;
    }
    Fail(
        "load while the plug-in is loaded: the game's loader would answer the same module "
        "without attaching it again; unload it first");
    return true;
}

const std::vector<std::string>& Session::Failures() const {
    return failures;
}

std::vector<std::string> Session::RegisteredRoutines() const {
    return TheScheduler().Names();
}

bool Session::KeyboardHandlerRegistered() const {
    return KeyboardHandler() != nullptr;
}

}  // namespace standin
