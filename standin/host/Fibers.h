// The fibers a platform switches routines with, where routines are fibers: Win32's on Windows
// (windows/SchedulerWindows.cpp), emscripten's in the browser (web/SchedulerFibers.cpp). The
// scheduler's logic over them is one (host/FiberScheduler.cpp).
#pragma once

#include <string>

namespace standin::fibers {

// A fiber that starts in entry(argument) when first switched to; null when none can be made
// (LastError() tells why).
void* Create(void (*entry)(void*), void* argument);
// The calling thread's own context as a fiber, made one if it is not yet; null when it cannot.
void* Host();
// Leaves `from` (the running fiber) for `to`; returns when something switches back to `from`.
void Switch(void* from, void* to);
// The fiber running now, as Create or Host answered it.
void* Current();
void Delete(void* fiber);
std::string LastError();

}  // namespace standin::fibers
