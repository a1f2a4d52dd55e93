// The scheduler where routines are fibers (Windows and the browser): the host's context
// switches into one routine at a time until it calls scriptWait. Nothing here ever waits for
// another thread, so on Windows routines can be ended from the plug-in's library entry, under
// the loader lock. The fibers themselves are the platform's (host/Fibers.h).
//
// A routine is ended by switching into it with its cancel flag set: its scriptWait throws
// RoutineEnded, which unwinds the plug-in's frames back to FiberMain here; the fiber then
// switches back for the last time and is deleted.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)

#include "host/Fibers.h"
#include "host/Scheduler.h"
#include "host/Session.h"

namespace standin {

namespace {

// Fibers share the host's thread, so the running routine is simply the last one entered.
const std::string* currentRoutineName = nullptr;

}  // namespace

const std::string* Scheduler::CurrentName() {
    return currentRoutineName;
}

void Scheduler::Register(host::Module module, host::ScriptRoutine function, std::string name) {
    auto routine = NewRoutine(module, function, std::move(name));
    routine->owner = this;
    // Started on the next frame: until then the fiber only exists.
    routine->fiber = fibers::Create(&Scheduler::FiberMain, routine.get());
    if (routine->fiber == nullptr) {
        Fail("cannot make a fiber for routine \"" + routine->name + "\": " + fibers::LastError());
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
    // A fiber's entry must never return: on Windows that ends the host's thread, in the
    // browser there is nothing under it to return to.
    for (;;) {
        fibers::Switch(routine->fiber, hostFiber_);
    }
}

void Scheduler::HandTo(Routine* routine) {
    if (hostFiber_ == nullptr) {
        hostFiber_ = fibers::Host();
        if (hostFiber_ == nullptr) {
            Fail("cannot run routines as fibers: " + fibers::LastError());
            return;
        }
    }
    if (fibers::Current() != hostFiber_) {
        Fail("routine \"" + routine->name + "\" was entered from another routine");
        return;
    }
    running_ = routine;
    currentRoutineName = &routine->name;
    fibers::Switch(hostFiber_, routine->fiber);
    running_ = nullptr;
    currentRoutineName = nullptr;
}

void Scheduler::Wait(std::uint32_t milliseconds) {
    Routine* self = running_;
    if (self == nullptr || fibers::Current() != self->fiber) {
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
    fibers::Switch(self->fiber, hostFiber_);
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
    fibers::Delete(routine->fiber);
    routine->fiber = nullptr;
}

// Routines are ended from the host's fiber only: a routine ending itself would delete the
// fiber it runs on.
bool Scheduler::MayEndRoutines() const {
    if (hostFiber_ != nullptr && fibers::Current() != hostFiber_) {
        Fail("scriptUnregister called from a script routine; the host ends routines itself");
        return false;
    }
    return true;
}

}  // namespace standin

#endif
