// What the plug-in's routines cost the host's frame, for the benchmarks: how long the
// routines ran, and how much of that was the host's own handling of their calls (natives,
// waits). Off unless a benchmark switches it on; then each routine slice and each call into
// the host reads the clock, and the thread running the plug-in's own code is marked, so
// that a counting allocator can tell the plug-in's allocations from the host's.
#pragma once

#include <cstdint>

namespace standin::probe {

struct Totals {
    std::uint64_t routineNanos = 0;  // routines running, from resuming to waiting again
    std::uint64_t hostNanos = 0;     // of that, inside the host's functions
    std::uint64_t hostCalls = 0;     // native calls timed, one clock pair each
    std::uint64_t slices = 0;        // routine slices timed, one clock pair each
};

void Enable(bool on);
bool Enabled();
Totals& Counters();

// Whether the calling thread runs the plug-in's own code now (a routine, outside the host).
bool InPluginCode();

// The scheduler's side: a routine starts or resumes, or hands the baton back.
void RoutineResumes();
void RoutineWaits();

// The plug-in enters the host (a native call's nativeInit) and leaves it again (when
// nativeCall returns). The pushes in between count as the host's: one clock pair per native
// call rather than one per slot keeps the probe's own cost small against what it measures.
void HostEntered();
void HostLeft();

// Leaves the host when the scope ends (nativeCall's return).
class HostCall {
public:
    HostCall() { HostEntered(); }
    ~HostCall() { HostLeft(); }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;
};

}  // namespace standin::probe
