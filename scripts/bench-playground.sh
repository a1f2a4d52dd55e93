#!/usr/bin/env bash
# The playground's module against the native build (BENCHMARKS.md): tests/viewer/session.txt
# played with its world log by the optimized addon-sim (the linux-release build) and, whole,
# by the page's module in headless Chromium; then the page's frame rate while driving.
#   scripts/bench-playground.sh [RUNS]     (default 5; the best run of each counts)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
session=tests/viewer/session.txt

cmake --preset linux-release >/dev/null
cmake --build build/linux-release --target addon-sim AddonVehicles >/dev/null
out=build/web/playground-bench
mkdir -p "$out"
scripts/build-web.sh "$out/playground.html" >/dev/null
scripts/install-viewer-deps.sh --browser

best=""
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    build/linux-release/addon-sim --config examples/vehicleconfig.json --world "$out/world.jsonl" \
        --log "$out/native.log" "$session" >/dev/null
    ms=$(( ($(date +%s%N) - start) / 1000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
frames=$(wc -l <"$out/world.jsonl")
page=$(node tools/playground/bench-playground.mjs "$out/playground.html" "$session" "$runs")
python3 - "$best" "$frames" "$page" <<'PY'
import json, sys
native_us, frames, page = int(sys.argv[1]), int(sys.argv[2]), json.loads(sys.argv[3])
native = native_us / 1000 / frames
web = page["session"]["msPerFrame"]
drive = page["drive"]
print(f"session: {frames} frames of tests/viewer/session.txt with the world log")
print(f"  native addon-sim (linux-release, whole process): {native:.3f} ms a frame")
print(f"  the page's module (Chromium):                   {web:.3f} ms a frame")
print(f"  ratio: {web / native:.2f}")
print(f"driving in the page: {drive['drawsPerSecond']:.1f} draws a second, "
      f"{drive['gameFramesPerSecond']:.1f} game frames a second, "
      f"the module {drive['moduleMsPerFrame']:.3f} ms a frame ({drive['speed']})")
PY
