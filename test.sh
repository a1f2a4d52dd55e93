#!/usr/bin/env bash
# Builds every preset (the Windows plug-in included) and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

for preset in linux-debug linux-asan windows-release; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

scripts/check-format.sh
scripts/check-dll.sh build/windows-release/AddonVehicles.asi

ctest --preset linux-debug
ctest --preset linux-asan

# Whole sessions whose native call traces are checked in.
scripts/golden.sh build/linux-debug

# The Windows build in a real Windows process, under Wine.
scripts/wine-smoke.sh
