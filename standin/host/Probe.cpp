/*
 * Adds up routine and host time through per-thread marks: RoutineResumes() opens a slice,
 * HostEntered() and HostLeft() time calls within it, and RoutineWaits() closes it.
 */
#include "host/Probe.h"

#include <chrono>

namespace standin::probe {

namespace {

bool enabled = false;
// Shared by all threads without a lock, which relies on only one routine running at a time.
Totals totals;
thread_local bool inPlugin = false;
thread_local std::int64_t sliceStart = 0;
thread_local std::int64_t hostStart = -1;  // -1: not inside the host

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void Enable(bool on) {
    enabled = on;
}

bool Enabled() {
    return enabled;
}

Totals& Counters() {
    return totals;
}

bool InPluginCode() {
    return inPlugin;
}

void RoutineResumes() {
    if (!enabled) {
        return;
    }
    inPlugin = true;
    sliceStart = Now();
}

void RoutineWaits() {
    if (!inPlugin) {
        return;
    }
    totals.routineNanos += static_cast<std::uint64_t>(Now() - sliceStart);
    totals.slices += 1;
    inPlugin = false;
}

void HostEntered() {
    // A nested entry finds the mark already cleared, so it does not restart the clock.
    if (inPlugin) {
        inPlugin = false;
        hostStart = Now();
    }
}

void HostLeft() {
    if (hostStart >= 0) {
        totals.hostNanos += static_cast<std::uint64_t>(Now() - hostStart);
        totals.hostCalls += 1;
        hostStart = -1;
        inPlugin = true;
    }
}

}  // namespace standin::probe
