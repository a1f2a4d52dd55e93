// The counting allocator (CountingAllocator.cpp): linked into a program, it replaces the
// global operator new and delete of the whole process, the plug-in loaded into it included,
// and counts what passes through them. The benchmarks count allocations; the spawn soak
// (tests/soak/) reads the bytes still allocated.
#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made through operator new since the program started: all of them, and
// those made while a script routine ran the plug-in's own code (outside the host's calls;
// standin::probe marks it, once enabled).
std::uint64_t Allocations();
std::uint64_t PluginAllocations();

// Bytes allocated through operator new and not freed yet: all of them, and those allocated
// while the plug-in's own code ran (whoever frees them).
std::int64_t LiveBytes();
std::int64_t PluginLiveBytes();

}  // namespace bench
