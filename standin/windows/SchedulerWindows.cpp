// The scheduler on Windows: every routine is a fiber, and the host's thread switches into
// one routine at a time until it calls scriptWait. Nothing here ever waits for another
// thread, so routines can be ended from the plug-in's library entry, under the loader lock.
//
// A routine is ended by switching into it with its cancel flag set: its scriptWait throws
// RoutineEnded, which unwinds the plug-in's frames back to FiberMain here; the fiber then
// switches back for the last time and is deleted.
#include "host/Scheduler.h"

#include <windows.h>

#include <exception>

#include "host/Session.h"

namespace standin {

namespace {

// Fibers share the host's thread, so the running routine is simply the last one entered.
const std::string* currentRoutineName = nullptr;

std::string ErrorText(DWORD error) {
    return "error " + std::to_string(error);
}

// GCC 12 takes the header's inline read of the thread block for an out-of-bounds access;
// kept out of line so that the false warning stays confined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
__attribute__((noinline)) void* CurrentFiber() {
    return GetCurrentFiber();
}
#pragma GCC diagnostic pop

}  // namespace

Scheduler::~Scheduler() {
    // At process exit the plug-in's code may be gone already: leave any fibers alone.
}

const std::string* Scheduler::CurrentName() {
    return currentRoutineName;
}

void Scheduler::Register(host::Module module, host::ScriptRoutine function, std::string name) {
    auto routine = std::make_unique<Routine>();
    routine->module = module;
    routine->function = function;
    routine->name = std::move(name);
    routine->owner = this;
    // Started on the next frame: until then the fiber only exists.
    routine->fiber = CreateFiber(0, &Scheduler::FiberMain, routine.get());
    if (routine->fiber == nullptr) {
        Fail("cannot make a fiber for routine \"" + routine->name +
             "\": " + ErrorText(GetLastError()));
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    routines_.push_back(std::move(routine));
}

void Scheduler::FiberMain(void* routine) {
    auto* self = static_cast<Routine*>(routine);
    self->owner->RunRoutine(self);
}

void Scheduler::RunRoutine(Routine* routine) {
    CallRoutine(routine);
    routine->finished = true;
    // A fiber's start function must never return: that would end the host's thread.
    for (;;) {
        SwitchToFiber(hostFiber_);
    }
}

void Scheduler::HandTo(Routine* routine) {
    if (hostFiber_ == nullptr) {
        hostFiber_ = IsThreadAFiber() ? CurrentFiber() : ConvertThreadToFiber(nullptr);
        if (hostFiber_ == nullptr) {
            Fail("cannot run routines as fibers: " + ErrorText(GetLastError()));
            return;
        }
    }
    if (CurrentFiber() != hostFiber_) {
        Fail("routine \"" + routine->name + "\" was entered from another routine");
        return;
    }
    running_ = routine;
    currentRoutineName = &routine->name;
    SwitchToFiber(routine->fiber);
    running_ = nullptr;
    currentRoutineName = nullptr;
}

void Scheduler::Wait(std::uint32_t milliseconds) {
    Routine* self = running_;
    if (self == nullptr || CurrentFiber() != self->fiber) {
        Fail("scriptWait called outside a script routine");
        return;
    }
    if (self->cancelled) {
        // The routine caught our unwind and went on waiting: end it again.
        Fail("routine \"" + self->name + "\" swallowed the host's unwind");
        throw RoutineEnded{};
    }
    self->waitFrame = frame_;
    self->wakeTick = tick_ + milliseconds;
    SwitchToFiber(hostFiber_);
    if (self->cancelled) {
        throw RoutineEnded{};
    }
}

void Scheduler::End(Routine* routine) {
    routine->cancelled = true;
    if (!routine->finished) {
        HandTo(routine);
    }
    if (!routine->finished) {
        // Only when it could not be entered; its stack is lost with the fiber.
        Fail("routine \"" + routine->name + "\" could not be unwound");
    }
    DeleteFiber(routine->fiber);
    routine->fiber = nullptr;
}

// Routines are ended from the host's fiber only: a routine ending itself would delete the
// fiber it runs on, which ends the host's thread.
bool Scheduler::MayEndRoutines() const {
    if (hostFiber_ != nullptr && CurrentFiber() != hostFiber_) {
        Fail("scriptUnregister called from a script routine; the host ends routines itself");
        return false;
    }
    return true;
}

void Scheduler::Abandon() {
    for (auto& routine : routines_) {
        DeleteFiber(routine->fiber);
    }
    routines_.clear();
}

}  // namespace standin
