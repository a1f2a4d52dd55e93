// What both benchmark programs share: the counting allocator's totals (CountingAllocator.h),
// and the files a case writes for itself (configurations, WAV clips) into a folder of its own.
#pragma once

#include <cstdint>
#include <string>

#include "CountingAllocator.h"
#include "ManyCars.h"

namespace bench {

// A fresh folder under the system's temporary folder.
std::string ScratchFolder(const std::string& name);
void WriteFile(const std::string& path, const std::string& bytes);

// A 16-bit PCM WAV file: `seconds` of a tone on `channels` channels at `rate`.
std::string ToneWav(double seconds, std::uint32_t rate, std::uint16_t channels);

// `count` vehicles, each a copy of one of the example configuration's entries (in turn) under
// a numbered name, so every type and every key is there.
std::string ManyVehicles(int count);
// `count` cars with nothing but their type: a vehicle page's rows (the tests' own).
using test::ManyCars;

}  // namespace bench
