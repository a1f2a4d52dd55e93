#!/usr/bin/env bash
# Long run, outside the default tests: the plug-in with its menu open for 100 000 frames,
# the session recording only the last 60 frames' calls, then none. Each mode runs in a
# process of its own, so that its peak resident memory is its own.
#   scripts/soak-menu.sh [BUILD_DIR]     (default build/linux-debug; configured already)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/linux-debug}
cmake --build "$build" --target standin_tests
for mode in Last60Frames None; do
    echo "== recording: $mode"
    /usr/bin/time -f "process: peak RSS %M KiB, %e s wall, %U s user" \
        "$build/tests/standin_tests" --gtest_also_run_disabled_tests \
        --gtest_filter="Recording/MenuSoak.*/$mode" 2>&1 |
        grep -E '^soak |^process:|FAILED|Failure|Expected|Which is|KiB of peak'
done
