#!/usr/bin/env bash
# Long run, outside the default tests: the plug-in with its menu open for 100 000 frames,
# the session recording only the last 60 frames' calls, then none; then the same session
# played by addon-sim as a user starts it, with no options, which must stay under 50 MB
# resident. Each runs in a process of its own, so that its peak resident memory is its own.
#   scripts/soak-menu.sh [BUILD_DIR]     (default build/linux-debug; configured already)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/linux-debug}
cmake --build "$build" --target standin_tests addon-sim
for mode in Last60Frames None; do
    echo "== recording: $mode"
    /usr/bin/time -f "process: peak RSS %M KiB, %e s wall, %U s user" \
        "$build/tests/standin_tests" --gtest_also_run_disabled_tests \
        --gtest_filter="Recording/MenuSoak.*/$mode" 2>&1 |
        grep -E '^soak |^process:|FAILED|Failure|Expected|Which is|KiB of peak'
done

echo "== addon-sim, no options"
limit_kib=$((50 * 1024))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'frames 2\nkey tap F7\nframes 99998\nexpect text ADDON VEHICLES\n' >"$work/menu.txt"
/usr/bin/time -f "%M" -o "$work/peak" "$build/addon-sim" --config examples/vehicleconfig.json \
    --pictures "" "$work/menu.txt" |
    grep -E '^frames run|^checks:'
peak=$(cat "$work/peak")
echo "process: peak RSS $peak KiB (limit $limit_kib KiB)"
[ "$peak" -lt "$limit_kib" ] || { echo "soak: addon-sim grew past $limit_kib KiB" >&2; exit 1; }
