#!/usr/bin/env bash
# Builds the test presets (the Windows plug-in included) and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

# Every suite runs once, in the AddressSanitizer and UndefinedBehaviorSanitizer build: the
# same tests as a plain debug build, with more checks, and a second full build would cost
# minutes. (./demo.sh builds the plain debug preset.)
for preset in linux-asan linux-tsan windows-release; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
cmake --preset linux-release >/dev/null && cmake --build --preset linux-release  # benchmarks, built only

scripts/check-format.sh
scripts/tidy.sh
# The stand-in's copy of the public database's rows for our natives is what the list makes.
scripts/extract-natives.py --check
scripts/check-dll.sh build/windows-release/AddonVehicles.asi

ctest --preset linux-asan
ctest --preset linux-tsan

# Whole sessions whose native call traces are checked in.
scripts/golden.sh build/linux-asan

# A viewer page built from a fresh session, checked in headless Chromium.
scripts/test-viewer.sh build/linux-asan

# The Windows build in a real Windows process, under Wine.
scripts/wine-smoke.sh

# The readers of what authors hand the plug-in, fuzzed briefly from their seeds (longer runs:
# scripts/fuzz.sh TARGET SECONDS).
scripts/fuzz.sh config 20
scripts/fuzz.sh wav 20
