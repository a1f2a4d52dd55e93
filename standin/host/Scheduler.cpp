// What the scheduler does the same way on every platform: which routines are due, how a
// routine's body is run, and ending routines. How a routine gets the processor is the
// platform's part: a thread with a baton on Linux (linux/SchedulerThreads.cpp), a fiber on
// Windows and in the browser (FiberScheduler.cpp, over the platform's fibers).
#include "host/Scheduler.h"

#include <algorithm>
#include <exception>

#include "host/Session.h"

namespace standin {

Scheduler& TheScheduler() {
    static Scheduler scheduler;
    return scheduler;
}

std::unique_ptr<Scheduler::Routine> Scheduler::NewRoutine(host::Module module,
                                                          host::ScriptRoutine function,
                                                          std::string name) {
    auto routine = std::make_unique<Routine>();
    routine->module = module;
    routine->function = function;
    routine->name = std::move(name);
    return routine;
}

void Scheduler::CallRoutine(Routine* routine) {
    if (routine->cancelled) {
        return;
    }
    try {
        routine->function();
        Fail("routine \"" + routine->name + "\" returned; script routines loop for ever");
    } catch (const RoutineEnded&) {
        // Unregistered: the routine unwound from its scriptWait.
    } catch (const std::exception& error) {
        Fail("exception escaped routine \"" + routine->name + "\": " + error.what());
    } catch (...) {
        Fail("exception escaped routine \"" + routine->name + "\"");
    }
}

void Scheduler::RunFrame(int frame, std::uint32_t tick, bool lastFirst) {
    frame_ = frame;
    tick_ = tick;
    // Routines registered while this frame runs start on the next one.
    std::vector<Routine*> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& routine : routines_) {
            if (routine->DueAt(frame, tick)) {
                due.push_back(routine.get());
            }
        }
    }
    if (lastFirst) {
        std::reverse(due.begin(), due.end());
    }
    for (Routine* routine : due) {
        HandTo(routine);
    }
}

void Scheduler::EndRoutines(host::Module module) {
    if (!MayEndRoutines()) {
        return;
    }
    std::vector<Routine*> ending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& routine : routines_) {
            if (routine->module == module) {
                ending.push_back(routine.get());
            }
        }
    }
    for (Routine* routine : ending) {
        End(routine);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [&](const auto& r) { return r->module == module; }),
                    routines_.end());
}

void Scheduler::EndAll() {
    if (!MayEndRoutines()) {
        return;
    }
    std::vector<Routine*> ending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& routine : routines_) {
            ending.push_back(routine.get());
        }
    }
    for (Routine* routine : ending) {
        End(routine);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    routines_.clear();
}

std::vector<std::string> Scheduler::Names() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (const auto& routine : routines_) {
        names.push_back(routine->name);
    }
    return names;
}

}  // namespace standin
