#!/usr/bin/env bash
# Builds the test presets (the Windows plug-in included) and runs every test suite, then
# prints how long each phase took (also when a phase fails). The phases, jobs and the table
# are scripts/lib/jobs.sh's.
#
# On two cores nearly all the time is compiling, so the order is about keeping both busy:
# the first Linux build starts once its own packages are in, while the rest (the cross
# compiler, the clang tools, Wine, emscripten, Chromium, the linters and the viewer's npm
# packages) install beside it; Wine's prefix is made, and clang-tidy, the fuzzing build and the
# WebAssembly build run, at the lowest priority beside the other builds and tests, so they take
# only what those leave idle; the Wine phases do not wait for the WebAssembly build, and run
# beside the playground's test, which does; the two fuzz targets run side by side, one core each.
set -euo pipefail
cd "$(dirname "$0")"
# shellcheck source=scripts/lib/jobs.sh
source scripts/lib/jobs.sh
jobs_begin build/test-logs

build() {  # build PRESET: configures and builds the preset
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}
packages() {
    scripts/install-deps.sh windows format demo tidy wine lint web
    scripts/install-viewer-deps.sh --browser
}
# The readers of what authors hand the plug-in, fuzzed briefly from their seeds, side by side
# (longer runs: scripts/fuzz.sh TARGET SECONDS).
fuzz_both() {
    local status=0 config wav
    scripts/fuzz.sh config 10 --built >"$jobs_logs/fuzz-config.log" 2>&1 &
    config=$!
    scripts/fuzz.sh wav 10 --built >"$jobs_logs/fuzz-wav.log" 2>&1 &
    wav=$!
    wait $config || status=1
    wait $wav || status=1
    tail -n 20 "$jobs_logs/fuzz-config.log" "$jobs_logs/fuzz-wav.log"
    return $status
}

phase "packages for the first build" scripts/install-deps.sh build clang
# At the normal priority: the builds after the first wait for them.
alongside "packages" 0 packages

# Every suite runs once, in the AddressSanitizer and UndefinedBehaviorSanitizer build: the
# same tests as a plain debug build, with more checks. That build also compiles the
# benchmarks (built, never run here; they are measured in the linux-release build).
phase "build linux-asan" build linux-asan
# The stand-in's copy of the public database's rows for our natives is what the list makes.
phase "native database" scripts/extract-natives.py --check

phase "packages (waiting)" await "packages"
alongside "Wine prefix" 19 scripts/wine-smoke.sh --prepare
alongside "clang-tidy" 19 scripts/tidy.sh
alongside "build linux-fuzz" 19 build linux-fuzz
# The playground's WebAssembly module: the plug-in with the stand-in, built by emscripten.
alongside "build web" 19 scripts/build-web.sh
phase "format" scripts/check-format.sh
phase "lint shell and Python" scripts/lint.sh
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

# The Windows build in a real Windows process, under Wine: the smoke test, then every session
# of sessions/replay/ played under Wine against the same on Linux. It does not need the
# WebAssembly build, and runs beside the playground's test at the same priority: each of the
# two leaves a core idle much of the time.
await "Wine prefix"
alongside "wine smoke and parity" 0 bash -c 'scripts/wine-smoke.sh && scripts/wine-parity.sh'

# The browser playground played in headless Chromium, and its module against addon-sim frame
# by frame (the viewer test's run of the session, scripts/lib/page-session.sh, already played
# by the viewer's test above, so the two never write it at once).
phase "build web (waiting)" await "build web"
phase "playground in Chromium" scripts/test-playground.sh build/linux-asan
phase "wine (waiting)" await "wine smoke and parity"

await "build linux-fuzz"
phase "fuzz config and wav, 10 s each" fuzz_both

await "clang-tidy"
