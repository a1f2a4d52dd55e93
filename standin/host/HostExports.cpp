// The stand-in's side of the platform boundary: the script host and the native call
// protocol, as the plug-in sees them on Linux.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/NativeRegistry.h"
#include "host/Scheduler.h"
#include "host/Session.h"
#include "platform/Host.h"
#include "world/World.h"

namespace standin {

namespace {

constexpr int kMaxArguments = 32;

struct PendingCall {
    bool started = false;
    std::uint64_t hash = 0;
    std::uint64_t slots[kMaxArguments] = {};
    int count = 0;
    bool overflowed = false;
};

PendingCall pending;
std::uint64_t results[4] = {};
host::KeyboardHandler keyboardHandler = nullptr;

// Floats print as their shortest decimal so the trace reads 0.1, not 0.100000001.
nlohmann::ordered_json FloatJson(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::stod(std::string(text, end));
}

nlohmann::ordered_json ArgumentJson(char kind, std::uint64_t slot) {
    switch (kind) {
        case 'f': {
            const auto bits = static_cast<std::uint32_t>(slot);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return FloatJson(value);
        }
        case 's': {
            const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
            return text == nullptr ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
        }
        case 'p':
            return "out";
        default:
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot));
    }
}

nlohmann::ordered_json ResultJson(ResultKind kind) {
    const auto low = static_cast<std::uint32_t>(results[0]);
    auto lowFloat = [](std::uint64_t slot) {
        const auto bits = static_cast<std::uint32_t>(slot);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    switch (kind) {
        case ResultKind::Void:
            return nullptr;
        case ResultKind::Int:
            return static_cast<std::int32_t>(low);
        case ResultKind::UInt:
            return low;
        case ResultKind::Bool:
            return low != 0;
        case ResultKind::Float:
            return FloatJson(lowFloat(results[0]));
        case ResultKind::String: {
            const char* text =
                reinterpret_cast<const char*>(static_cast<std::uintptr_t>(results[0]));
            return text == nullptr ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
        }
        case ResultKind::UInt64:
            return results[0];
        case ResultKind::Vector:
            return nlohmann::ordered_json::array({FloatJson(lowFloat(results[0])),
                                                  FloatJson(lowFloat(results[1])),
                                                  FloatJson(lowFloat(results[2]))});
    }
    return nullptr;
}

std::string HashText(std::uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(hash));
    return text;
}

const char* RoutineName() {
    const std::string* name = Scheduler::CurrentName();
    return name != nullptr ? name->c_str() : "host";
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

bool BindScriptHost() {
    return true;
}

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
    TheScheduler().Wait(milliseconds);
}

void keyboardHandlerRegister(KeyboardHandler handler) {
    TheWorld().hostCalls.push_back("keyboardHandlerRegister");
    SetKeyboardHandler(handler);
}

void keyboardHandlerUnregister(KeyboardHandler handler) {
    TheWorld().hostCalls.push_back("keyboardHandlerUnregister");
    if (standin::KeyboardHandler() == handler) {
        SetKeyboardHandler(nullptr);
    }
}

void nativeInit(std::uint64_t hash) {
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
    if (pending.count == kMaxArguments) {
        pending.overflowed = true;
        return;
    }
    pending.slots[pending.count++] = slot;
}

std::uint64_t* nativeCall() {
    results[0] = results[1] = results[2] = results[3] = 0;
    if (!pending.started) {
        Fail("nativeCall without nativeInit");
        return results;
    }
    const PendingCall call = pending;
    pending = PendingCall{};

    const NativeDescriptor* native = FindNative(call.hash);
    if (native == nullptr) {
        Fail("call to unregistered native " + HashText(call.hash));
        return results;
    }
    const int expected = static_cast<int>(std::strlen(native->arguments));
    if (call.overflowed || call.count != expected) {
        Fail(std::string("native ") + native->name + " (" + HashText(call.hash) + ") called with " +
             std::to_string(call.count) + " arguments; it takes " + std::to_string(expected));
        return results;
    }
    if (Scheduler::CurrentName() == nullptr && !TheWorld().allowCallsOutsideRoutines) {
        Fail(std::string("native ") + native->name + " called outside the script routines");
        return results;
    }

    if (TheWorld().beforeNative) {
        TheWorld().beforeNative(native->name);
    }
    const auto& handlers = Handlers();
    const auto handler = handlers.find(call.hash);
    if (handler != handlers.end()) {
        NativeContext context(*native, call.slots, results);
        handler->second(context);
    }

    NativeCallRecord record;
    record.frame = TheWorld().frame;
    record.routine = RoutineName();
    record.hash = call.hash;
    record.name = native->name;
    record.slots.assign(call.slots, call.slots + call.count);
    record.arguments = nlohmann::ordered_json::array();
    for (int i = 0; i < call.count; ++i) {
        record.arguments.push_back(ArgumentJson(native->arguments[i], call.slots[i]));
    }
    record.result = ResultJson(native->result);
    RecordCall(std::move(record));
    return results;
}

std::uint64_t* getGlobalPtr(std::int32_t index) {
    return &TheWorld().globals[index];
}

}  // namespace host
