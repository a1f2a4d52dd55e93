// The scheduler in the browser: a page has one thread and no Win32, so every routine is an
// emscripten fiber (built with -sASYNCIFY), entered from the host's context one at a time
// until it calls scriptWait, as on Windows.
//
// A switch unwinds the switching context's wasm stack into its asyncify buffer and rewinds
// the other's; each fiber has a C stack of its own for what lives in memory. A routine is
// ended by switching into it with its cancel flag set: its scriptWait throws RoutineEnded,
// which unwinds the plug-in's frames back to FiberMain here; the fiber switches back for the
// last time and its stacks are freed.
#include "host/Scheduler.h"

#include <emscripten/fiber.h>

#include <memory>

#include "host/Session.h"

namespace standin {

namespace {

// The plug-in's frames are shallow, but a vehicle's assembly and the JSON reader go a few
// dozen calls deep; the asyncify buffer holds the locals of every call between the routine's
// entry and its scriptWait.
constexpr std::size_t kCStackBytes = 1024 * 1024;
constexpr std::size_t kAsyncifyBytes = 256 * 1024;

struct Fiber {
    emscripten_fiber_t context;
    std::unique_ptr<char[]> cStack;
    std::unique_ptr<char[]> asyncifyStack = std::make_unique<char[]>(kAsyncifyBytes);
};

Fiber* FiberOf(void* fiber) {
    return static_cast<Fiber*>(fiber);
}

// Fibers share the page's thread, so the running routine is simply the last one entered.
const std::string* currentRoutineName = nullptr;

}  // namespace

Scheduler::~Scheduler() {
    EndAll();
    delete FiberOf(hostFiber_);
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
    auto* fiber = new Fiber;
    fiber->cStack = std::make_unique<char[]>(kCStackBytes);
    emscripten_fiber_init(&fiber->context, &Scheduler::FiberMain, routine.get(),
                          fiber->cStack.get(), kCStackBytes, fiber->asyncifyStack.get(),
                          kAsyncifyBytes);
    routine->fiber = fiber;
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
    // A fiber's entry must never return: there is nothing under it to return to.
    for (;;) {
        emscripten_fiber_swap(&FiberOf(routine->fiber)->context, &FiberOf(hostFiber_)->context);
    }
}

void Scheduler::HandTo(Routine* routine) {
    if (hostFiber_ == nullptr) {
        // The host's own context, captured where it first switches away; its C stack is the
        // page's, so only the asyncify buffer is ours.
        auto* host = new Fiber;
        emscripten_fiber_init_from_current_context(&host->context, host->asyncifyStack.get(),
                                                   kAsyncifyBytes);
        hostFiber_ = host;
    }
    if (running_ != nullptr) {
        Fail("routine \"" + routine->name + "\" was entered from another routine");
        return;
    }
    running_ = routine;
    currentRoutineName = &routine->name;
    emscripten_fiber_swap(&FiberOf(hostFiber_)->context, &FiberOf(routine->fiber)->context);
    running_ = nullptr;
    currentRoutineName = nullptr;
}

void Scheduler::Wait(std::uint32_t milliseconds) {
    Routine* self = running_;
    if (self == nullptr) {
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
    emscripten_fiber_swap(&FiberOf(self->fiber)->context, &FiberOf(hostFiber_)->context);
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
        // Only when it could not be entered; its frames are lost with the fiber.
        Fail("routine \"" + routine->name + "\" could not be unwound");
    }
    delete FiberOf(routine->fiber);
    routine->fiber = nullptr;
}

// Routines are ended from the host's context only: a routine ending itself would free the
// stacks it runs on.
bool Scheduler::MayEndRoutines() const {
    if (running_ != nullptr) {
        Fail("scriptUnregister called from a script routine; the host ends routines itself");
        return false;
    }
    return true;
}

}  // namespace standin
