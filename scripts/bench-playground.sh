#!/usr/bin/env bash
# The playground's module against the native build (BENCHMARKS.md): sessions/viewer/session.txt
# played with its world log by the optimized addon-sim (the linux-release build) and, whole,
# by the page's module in headless Chromium; then the page's frame rate while driving, and an
# edit's time (a typed number to the vehicle spawned again).
#   scripts/bench-playground.sh [RUNS]     (default 5; the best run of each counts)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
session=sessions/viewer/session.txt

cmake --preset linux-release >/dev/null
cmake --build build/linux-release --target addon-sim AddonVehicles >/dev/null
out=build/web/playground-bench
mkdir -p "$out"
scripts/build-web.sh "$out/playground.html" >/dev/null
scripts/install-viewer-deps.sh --browser

# The best of RUNS whole runs of addon-sim, in microseconds; with --world when asked.
native() {
    local best="" start us
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        build/linux-release/addon-sim --config examples/vehicleconfig.json --log "$out/native.log" \
            "$@" "$session" >/dev/null
        us=$(( ($(date +%s%N) - start) / 1000 ))
        if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
    done
    echo "$best"
}
bare=$(native)
logged=$(native --world "$out/world.jsonl")
frames=$(wc -l <"$out/world.jsonl")
page=$(node tools/playground/bench-playground.mjs "$out/playground.html" "$session" "$runs")
python3 - "$bare" "$logged" "$frames" "$page" <<'PY'
import json, sys
bare, logged, frames, page = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), json.loads(sys.argv[4])
print(f"session: {frames} frames of sessions/viewer/session.txt; ms a frame, the best run of each")
for name, native_us, key in (("plug-in and stand-in", bare, "plugInAndStandIn"),
                             ("with the world log", logged, "withWorldLog")):
    native = native_us / 1000 / frames
    web = page["session"][key]["msPerFrame"]
    print(f"  {name:22} native addon-sim (linux-release, whole process) {native:.3f}, "
          f"the page's module {web:.3f}: ratio {web / native:.1f}")
drive = page["drive"]
print(f"driving in the page: {drive['drawsPerSecond']:.1f} draws a second at "
      f"{drive['resolution']:.2f} of the view's pixels, {drive['gameFramesPerSecond']:.1f} game "
      f"frames a second, the module {drive['moduleMsPerFrame']:.3f} ms a frame with its answer "
      f"({drive['speed']})")
heavy = page["heavyDrive"]
mesh = f"{heavy['triangles']:,}-triangle body mesh ({heavy['vertices']:,} vertices)".replace(",", " ")
print(f"driving with a {mesh}: "
      f"{heavy['drawsPerSecond']:.1f} draws a second at {heavy['resolution']:.2f} of the view's "
      f"pixels, {heavy['gameFramesPerSecond']:.1f} game frames a second, the module "
      f"{heavy['moduleMsPerFrame']:.3f} ms a frame with its answer")
edit = page["edit"]
print(f"editing: a typed number to the vehicle standing again, median {edit['medianMs']:.0f} ms, "
      f"worst {edit['worstMs']:.0f} ms of {edit['runs']}")
PY
