#!/usr/bin/env bash
# Builds every preset (the Windows plug-in included) and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

for preset in linux-debug linux-asan linux-tsan windows-release; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
cmake --preset linux-release >/dev/null && cmake --build --preset linux-release  # benchmarks, built only

scripts/check-format.sh
# The stand-in's copy of the public database's rows for our natives is what the list makes.
scripts/extract-natives.py --check
scripts/check-dll.sh build/windows-release/AddonVehicles.asi

ctest --preset linux-debug
ctest --preset linux-asan
ctest --preset linux-tsan

# Whole sessions whose native call traces are checked in.
scripts/golden.sh build/linux-debug

# The Windows build in a real Windows process, under Wine.
scripts/wine-smoke.sh
