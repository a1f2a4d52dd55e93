// The fibers on Windows are Win32's, on the host's thread, as in the game (the scheduler
// over them: host/FiberScheduler.cpp).
#include <windows.h>

#include "host/Fibers.h"
#include "host/Scheduler.h"

namespace standin {

namespace fibers {

namespace {

// GCC 12 takes the header's inline read of the thread block for an out-of-bounds access;
// kept out of line so that the false warning stays confined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
__attribute__((noinline)) void* CurrentFiber() {
    return GetCurrentFiber();
}
#pragma GCC diagnostic pop

}  // namespace

void* Create(void (*entry)(void*), void* argument) {
    return CreateFiber(0, entry, argument);
}

void* Host() {
    return IsThreadAFiber() ? CurrentFiber() : ConvertThreadToFiber(nullptr);
}

void Switch(void* /*from: the running fiber*/, void* to) {
    SwitchToFiber(to);
}

void* Current() {
    return CurrentFiber();
}

void Delete(void* fiber) {
    DeleteFiber(fiber);
}

std::string LastError() {
    return "error " + std::to_string(GetLastError());
}

}  // namespace fibers

Scheduler::~Scheduler() {
    // At process exit the plug-in's code may be gone already: leave any fibers alone.
}

void Scheduler::Abandon() {
    for (auto& routine : routines_) {
        fibers::Delete(routine->fiber);
    }
    routines_.clear();
}

}  // namespace standin
