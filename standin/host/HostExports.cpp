// The stand-in's side of the platform boundary: the script host and the native call
// protocol, as the plug-in sees them on Linux.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/NativeRegistry.h"
#include "host/Probe.h"
#include "host/Scheduler.h"
#include "host/Session.h"
#include "platform/Host.h"
#include "world/Events.h"
#include "world/World.h"

namespace standin {

namespace {

// Also the width of the descriptor's argument masks that NoteStaleHandles tests bit by bit.
constexpr int kMaxArguments = 32;

// One call being put together: nativeInit starts it, nativePush64 fills it in order, and
// nativeCall takes it and resets it.
struct PendingCall {
    bool started = false;
    std::uint64_t hash = 0;
    std::uint64_t slots[kMaxArguments] = {};
    int count = 0;
    bool overflowed = false;
};

PendingCall pending;
// nativeCall returns this array's address, so it must outlive the call; the next nativeCall
// overwrites it.
std::uint64_t results[4] = {};
host::KeyboardHandler keyboardHandler = nullptr;

std::string HashText(std::uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(hash));
    return text;
}

const char* RoutineNameText() {
    const std::string* name = Scheduler::CurrentName();
    return name != nullptr ? name->c_str() : "host";
}

// A script's call naming a handle whose entity the game took away is noted in the world
// (world/Events.h); the game itself lets such a call through, doing nothing or, once the
// handle is given out again, acting on someone else's entity.
void NoteStaleHandles(const NativeDescriptor& native, const std::uint64_t* slots, int count) {
    // Bit i stands for argument i, so a combined mask of 5 selects arguments 0 and 2. With no such
    // bits, or no handles gone yet, there is nothing to look for.
    const std::uint32_t both = native.entityValues | native.entityPointers;
    if (both == 0 || TheWorld().entities.goneHandles.empty()) {
        return;
    }
    // The limit of 32 keeps the shift below the width of the mask.
    for (int i = 0; i < count && i < 32; ++i) {
        if (((both >> i) & 1u) == 0) {
            continue;
        }
        std::int32_t handle = 0;
        if (((native.entityValues >> i) & 1u) != 0) {
            handle = static_cast<std::int32_t>(slots[i]);
        } else {
            // Here the slot holds an address, and the handle is the 32-bit value stored there. It
            // is read before the handler runs, so it is the one the script passed in.
            std::memcpy(&handle, reinterpret_cast<const void*>(slots[i]), sizeof handle);
        }
        // Zero is taken as no entity and is not noted.
        if (handle != 0) {
            NoteStaleHandle(TheWorld(), native.name, handle);
        }
    }
}

}  // namespace

void SetKeyboardHandler(host::KeyboardHandler handler) {
    keyboardHandler = handler;
}
host::KeyboardHandler KeyboardHandler() {
    return keyboardHandler;
}

}  // namespace standin

namespace host {

using namespace standin;

void scriptRegister(Module module, ScriptRoutine routine) {
    TheWorld().hostCalls.push_back("scriptRegister");
    TheScheduler().Register(module, routine, "main");
}

void scriptRegisterAdditionalThread(Module module, ScriptRoutine routine) {
    TheWorld().hostCalls.push_back("scriptRegisterAdditionalThread");
    TheScheduler().Register(module, routine, "vehicle");
}

void scriptUnregister(Module module) {
    TheWorld().hostCalls.push_back("scriptUnregister");
    TheScheduler().EndRoutines(module);
}

void scriptWait(std::uint32_t milliseconds) {
    // The two probe calls bracket the wait, marking the time in between as not spent in the
    // routine.
    probe::RoutineWaits();
    TheScheduler().Wait(milliseconds);
    probe::RoutineResumes();
}

void keyboardHandlerRegister(KeyboardHandler handler) {
    TheWorld().hostCalls.push_back("keyboardHandlerRegister");
    SetKeyboardHandler(handler);
}

void keyboardHandlerUnregister(KeyboardHandler handler) {
    TheWorld().hostCalls.push_back("keyboardHandlerUnregister");
    // Only the handler currently set can clear itself; unregistering one that has since been
    // replaced leaves the newer in place.
    if (standin::KeyboardHandler() == handler) {
        SetKeyboardHandler(nullptr);
    }
}

void nativeInit(std::uint64_t hash) {
    probe::HostEntered();
    // An unfinished call is reported, then discarded, and the new one starts normally.
    if (pending.started) {
        Fail("nativeInit(" + HashText(hash) + ") while the call to " + HashText(pending.hash) +
             " was never made");
    }
    pending = PendingCall{};
    pending.started = true;
    pending.hash = hash;
}

void nativePush64(std::uint64_t slot) {
    if (!pending.started) {
        Fail("nativePush64 without nativeInit");
        return;
    }
    // The 33rd argument is dropped and only flagged; nativeCall reports it, where the native's
    // name is known.
    if (pending.count == kMaxArguments) {
        pending.overflowed = true;
        return;
    }
    pending.slots[pending.count++] = slot;
}

std::uint64_t* nativeCall() {
    const probe::HostCall probe;
    // Cleared first, so each early return below, and a native whose handler writes nothing,
    // answers zeros and not the previous call's results.
    results[0] = results[1] = results[2] = results[3] = 0;
    if (!pending.started) {
        Fail("nativeCall without nativeInit");
        return results;
    }
    // Copied and reset before any check, so a refused call leaves nothing pending and a native
    // called from within the hook or handler can begin its own.
    const PendingCall call = pending;
    pending = PendingCall{};

    const NativeDescriptor* native = FindNative(call.hash);
    if (native == nullptr) {
        Fail("call to unregistered native " + HashText(call.hash));
        return results;
    }
    if (call.overflowed) {
        Fail(std::string("native ") + native->name + " called with more than " +
             std::to_string(kMaxArguments) + " arguments");
        return results;
    }
    // An empty text means the arguments are accepted; otherwise it is the message to report, and
    // neither the hook nor the handler runs.
    const std::string wrong = CheckArguments(*native, call.slots, call.count);
    if (!wrong.empty()) {
        Fail(wrong);
        return results;
    }
    if (Scheduler::CurrentName() == nullptr && !TheWorld().allowCallsOutsideRoutines) {
        Fail(std::string("native ") + native->name + " called outside the script routines");
        return results;
    }

    // Runs before the stale-handle check and the handler, so both see whatever the hook changes in
    // the world.
    if (TheWorld().beforeNative) {
        TheWorld().beforeNative(native->name);
    }
    NoteStaleHandles(*native, call.slots, call.count);
    const auto& handlers = Handlers();
    const auto handler = handlers.find(call.hash);
    // A registered native without a handler is no failure: it answers zeros and is still recorded.
    if (handler != handlers.end()) {
        NativeContext context(*native, call.slots, results);
        handler->second(context);
    }

    // The record points at the plug-in's slots for as long as RecordCall runs.
    std::uint64_t data[kMaxArguments + 3];
    // Copied after the handler has run, so the results are final, and laid out as NativeCallRecord
    // expects: arguments first, results right behind them.
    std::copy(call.slots, call.slots + call.count, data);
    std::copy(results, results + native->resultSlots, data + call.count);
    NativeCallRecord live{};
    live.frame = TheWorld().frame;
    live.routine = RoutineName::Of(RoutineNameText());
    // The count is at most 32 here, so it fits the record's single byte.
    live.slotCount = static_cast<std::uint8_t>(call.count);
    live.resultCount = static_cast<std::uint8_t>(native->resultSlots);
    live.name = NativeName(native);
    live.data = data;
    RecordCall(live);
    return results;
}

std::uint64_t* getGlobalPtr(std::int32_t index) {
    // Gives out the address of the world's own slot, so what the plug-in writes through it changes
    // the global directly.
    return &TheWorld().globals[index];
}

}  // namespace host
