#!/usr/bin/env bash
# Builds the test presets (the Windows plug-in included) and runs every test suite, then
# prints how long each phase took (also when a phase fails).
#
# On two cores nearly all the time is compiling, so the order is about keeping both busy:
# the first Linux build starts once its own packages are in, while the rest (the cross
# compiler, the clang tools, Wine, Chromium and the viewer's npm packages) install beside it; Wine's prefix is made, and clang-tidy
# and the fuzzing build run, at the lowest priority beside the other builds and tests, so they
# take only what those leave idle; the two fuzz targets run side by side, one core each.
set -euo pipefail
cd "$(dirname "$0")"

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
t0=$(date +%s)
records=$logs/phases.txt  # START END STATUS NAME, one line a phase
: >"$records"
current=""
current_start=0
background_pids=()

record() {  # record START STATUS NAME
    printf '%s %s %s %s\n' "$(($1 - t0))" "$(($(date +%s) - t0))" "$2" "$3" >>"$records"
}
# phase NAME COMMAND...: runs COMMAND in the foreground, timed under NAME.
phase() {
    current=$1
    current_start=$(date +%s)
    shift
    "$@"
    record "$current_start" ok "$current"
    current=""
}
# alongside NAME NICENESS COMMAND...: runs COMMAND in the background at that niceness, its
# output in build/test-logs/NAME.log; await NAME waits for it and shows that output.
job_id() { echo "${1//[^a-zA-Z0-9]/_}"; }
alongside() {
    local name=$1 niceness=$2 id
    id=$(job_id "$1")
    shift 2
    (
        start=$(date +%s)
        if [ "$niceness" -gt "$(ps -o ni= -p "$BASHPID")" ]; then
            renice -n "$niceness" -p "$BASHPID" >/dev/null
        fi
        if "$@" >"$logs/$id.log" 2>&1; then
            record "$start" ok "$name (alongside)"
        else
            record "$start" FAILED "$name (alongside)"
            exit 1
        fi
    ) &
    background_pids+=($!)
    eval "pid_$id=$!"
}
await() {
    local name=$1 id status=0
    id=$(job_id "$1")
    local pid_var="pid_$id"
    wait "${!pid_var}" || status=$?
    echo "== $name (ran alongside)"
    cat "$logs/$id.log"
    if [ $status -ne 0 ]; then
        echo "$name failed (build/test-logs/$id.log)" >&2
        exit 1
    fi
}
end_tree() {
    local child children
    children=$(pgrep -P "$1" || true)
    kill "$1" 2>/dev/null || true
    for child in $children; do
        end_tree "$child"
    done
}
table() {
    local status=$?
    if [ -n "$current" ]; then
        record "$current_start" FAILED "$current"
    fi
    # What still runs alongside (after a failure) is ended with everything it started.
    for pid in "${background_pids[@]}"; do
        end_tree "$pid"
    done
    echo
    echo "Phase                                 Seconds  From   To"
    sort -n -k1,1 -k2,2 "$records" | while read -r start end state name; do
        printf '%-36s %8d %5d %5d%s\n' "$name" "$((end - start))" "$start" "$end" \
            "$([ "$state" = ok ] || echo "  $state")"
    done
    printf '%-36s %8d  (load at the end: %s)\n' "total" "$(($(date +%s) - t0))" \
        "$(cut -d' ' -f1-3 /proc/loadavg)"
    exit $status
}
trap table EXIT

build() {  # build PRESET: configures and builds the preset
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}
packages_then_wine() {
    scripts/install-deps.sh --rest
    scripts/install-viewer-deps.sh --browser
    touch "$logs/packages-done"
    renice -n 19 -p "$BASHPID" >/dev/null
    scripts/wine-smoke.sh --prepare
}
wait_for_packages() {
    while [ ! -f "$logs/packages-done" ]; do
        kill -0 "$pid_packages_and_Wine_prefix" 2>/dev/null || await "packages and Wine prefix"
        sleep 1
    done
}

phase "packages for the first build" scripts/install-deps.sh --first
# The packages at the normal priority, as the builds after the first wait for them; Wine's
# prefix, clang-tidy and the fuzzing build take what the others leave.
alongside "packages and Wine prefix" 0 packages_then_wine

# Every suite runs once, in the AddressSanitizer and UndefinedBehaviorSanitizer build: the
# same tests as a plain debug build, with more checks. That build also compiles the
# benchmarks (built, never run here; they are measured in the linux-release build).
phase "build linux-asan" build linux-asan
# The stand-in's copy of the public database's rows for our natives is what the list makes.
phase "native database" scripts/extract-natives.py --check

phase "packages (waiting)" wait_for_packages
alongside "clang-tidy" 19 scripts/tidy.sh
alongside "build linux-fuzz" 19 build linux-fuzz
phase "format" scripts/check-format.sh
phase "build windows-release" build windows-release
phase "dll imports" scripts/check-dll.sh build/windows-release/AddonVehicles.asi

phase "ctest linux-asan" ctest --preset linux-asan
# Whole sessions whose native call traces are checked in.
phase "golden traces" scripts/golden.sh build/linux-asan

# The session tests under ThreadSanitizer.
phase "build linux-tsan" build linux-tsan
phase "ctest linux-tsan" ctest --preset linux-tsan

# A viewer page built from a fresh session, checked in headless Chromium.
phase "viewer page in Chromium" scripts/test-viewer.sh build/linux-asan

# The Windows build in a real Windows process, under Wine.
await "packages and Wine prefix"
phase "wine smoke" scripts/wine-smoke.sh
phase "wine parity" scripts/wine-parity.sh  # every demo and golden session, Windows against Linux

# The readers of what authors hand the plug-in, fuzzed briefly from their seeds, side by
# side (longer runs: scripts/fuzz.sh TARGET SECONDS).
await "build linux-fuzz"
fuzz_both() {
    local status=0
    scripts/fuzz.sh config 10 --built >"$logs/fuzz-config.log" 2>&1 &
    local config=$!
    scripts/fuzz.sh wav 10 --built >"$logs/fuzz-wav.log" 2>&1 &
    local wav=$!
    wait $config || status=1
    wait $wav || status=1
    tail -n 20 "$logs/fuzz-config.log" "$logs/fuzz-wav.log"
    return $status
}
phase "fuzz config and wav, 10 s each" fuzz_both

await "clang-tidy"
