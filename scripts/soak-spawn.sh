#!/usr/bin/env bash
# Long run, outside the default tests: 10 000 spawn and removal cycles over all nine
# vehicle types, seated in turn, with nothing of the plug-in's left in the world after each
# removal, and from the 1 000th cycle on the process's resident memory flat, the plug-in's own
# live heap flat (the benchmarks' counting allocator tells it from the stand-in's), and the
# stand-in's record of gone handles one run of handles.
#   scripts/soak-spawn.sh [BUILD_DIR]     (default build/linux-debug; configured already)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/linux-debug}
cmake --build "$build" --target soak_tests
/usr/bin/time -f "process: peak RSS %M KiB, %e s wall, %U s user" \
    "$build/tests/soak_tests" --gtest_also_run_disabled_tests \
    --gtest_filter='Cycles.DISABLED_TenThousand*' 2>&1 |
    grep -E '^soak |^process:|OK \]|FAILED|Failure|Expected|Which is'
