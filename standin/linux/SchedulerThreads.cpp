// The scheduler on Linux: every routine is a thread, and a baton handed back and forth
// under one mutex lets exactly one of them, or the host, run at a time.
#include "host/Scheduler.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "host/Probe.h"
#include "host/Session.h"

namespace standin {

namespace {

thread_local const std::string* currentRoutineName = nullptr;

// A routine that never yields would hang the session for ever; give up loudly instead.
constexpr auto kYieldDeadline = std::chrono::seconds(60);

}  // namespace

Scheduler::~Scheduler() {
    EndAll();
}

const std::string* Scheduler::CurrentName() {
    return currentRoutineName;
}

void Scheduler::Register(host::Module module, host::ScriptRoutine function, std::string name) {
    auto routine = NewRoutine(module, function, std::move(name));
    Routine* raw = routine.get();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        routines_.push_back(std::move(routine));
    }
    raw->thread = std::thread([this, raw] { RunRoutine(raw); });
}

void Scheduler::RunRoutine(Routine* routine) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        baton_.wait(lock, [&] { return running_ == routine; });
    }
    currentRoutineName = &routine->name;
    probe::RoutineResumes();
    CallRoutine(routine);
    std::lock_guard<std::mutex> lock(mutex_);
    routine->finished = true;
    running_ = nullptr;
    baton_.notify_all();
}

void Scheduler::HandTo(Routine* routine) {
    std::unique_lock<std::mutex> lock(mutex_);
    running_ = routine;
    baton_.notify_all();
    if (!baton_.wait_for(lock, kYieldDeadline, [&] { return running_ == nullptr; })) {
        std::fprintf(stderr, "stand-in: routine \"%s\" did not yield for %lld s; giving up\n",
                     routine->name.c_str(), static_cast<long long>(kYieldDeadline.count()));
        std::abort();
    }
}

void Scheduler::Wait(std::uint32_t milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    Routine* self = running_;
    if (self == nullptr || currentRoutineName != &self->name) {
        lock.unlock();
        Fail("scriptWait called outside a script routine");
        return;
    }
    if (self->cancelled) {
        // The routine caught our unwind and went on waiting: end it again.
        lock.unlock();
        Fail("routine \"" + self->name + "\" swallowed the host's unwind");
        throw RoutineEnded{};
    }
    self->waitFrame = frame_;
    self->wakeTick = tick_ + milliseconds;
    running_ = nullptr;
    baton_.notify_all();
    baton_.wait(lock, [&] { return running_ == self; });
    if (self->cancelled) {
        lock.unlock();
        throw RoutineEnded{};
    }
}

void Scheduler::End(Routine* routine) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        routine->cancelled = true;
    }
    if (!routine->finished) {
        HandTo(routine);
    }
    if (routine->thread.joinable()) {
        routine->thread.join();
    }
}

// Routines are ended from the host's thread only, as on Windows: a routine ending itself
// would wait for its own thread, and the baton would never come back.
bool Scheduler::MayEndRoutines() const {
    if (currentRoutineName != nullptr) {
        Fail("scriptUnregister called from a script routine; the host ends routines itself");
        return false;
    }
    return true;
}

}  // namespace standin
