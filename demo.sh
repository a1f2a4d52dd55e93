#!/usr/bin/env bash
# Builds the plug-in and the simulator, then plays the demo session on the example
# configuration. Everything it writes lands in demo-out/; the player's folder in release/.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset linux-debug >/dev/null
cmake --build --preset linux-debug --target addon-sim AddonVehicles addon-check

rm -rf demo-out
mkdir -p demo-out
status=0
build/linux-debug/addon-sim \
    --config examples/vehicleconfig.json \
    --trace demo-out/trace.jsonl \
    --log demo-out/session.log \
    --pictures demo-out \
    sessions/demo/session.txt || status=$?

# One vehicle of each type, spawned, pictured from above and from the side, and removed;
# the world log has every entity's path.
build/linux-debug/addon-sim \
    --config examples/vehicleconfig.json \
    --log demo-out/vehicles.log \
    --world demo-out/vehicles-world.jsonl \
    --pictures demo-out \
    sessions/demo/vehicles.txt || status=$?

# Each kind of handling driven, flown and fired from the player's seat; the world log has the
# paths, and the plot shows them with the speeds and heights over time.
build/linux-debug/addon-sim \
    --config examples/vehicleconfig.json \
    --log demo-out/drives.log \
    --world demo-out/drives-world.jsonl \
    sessions/demo/drives.txt || status=$?
/usr/bin/python3 scripts/plot-drives.py demo-out/drives-world.jsonl demo-out/drives.svg \
    car plane jet heli osprey tank boat || status=$?

# The game changing the world under the plug-in: deletions, a wreck, a death, a refused warp,
# a reused handle, an animation that never loads, a creation that fails.
build/linux-debug/addon-sim \
    --config examples/vehicleconfig.json \
    --log demo-out/world-events.log \
    --world demo-out/world-events-world.jsonl \
    sessions/demo/world-events.txt || status=$?

# Both sessions replayed in 3D: each one HTML page, three.js and the frames inside, that
# opens from disk (tools/viewer/).
scripts/install-viewer-deps.sh
node tools/viewer/make-viewer.mjs demo-out/vehicles-world.jsonl demo-out/vehicles.html \
    --title "Vehicles: one of each type" || status=$?
node tools/viewer/make-viewer.mjs demo-out/drives-world.jsonl demo-out/drives.html \
    --title "Drives" || status=$?

# The engine sound of a car: start clip, idle loop revving with the throttle, stop clip, with
# a full sound folder of generated clips; what the voices played, to listen to, and a plot of
# the idle loop's volume and pitch.
python3 scripts/make-sounds.py demo-out/Kettlecoach >/dev/null
build/linux-debug/addon-sim \
    --config examples/vehicleconfig.json \
    --sounds demo-out/Kettlecoach \
    --log demo-out/engine-sound.log \
    --audio-out demo-out/engine-sound.wav \
    --audio-plot demo-out/engine-sound-steps.json \
    sessions/demo/engine-sound.txt || status=$?
/usr/bin/python3 scripts/plot-engine-sound.py demo-out/engine-sound-steps.json \
    demo-out/engine-sound.svg || status=$?

# The browser playground: the plug-in with the stand-in as WebAssembly, in one page that opens
# from disk (tools/playground/); it ships in the release beside the checker.
scripts/build-web.sh demo-out/playground.html || status=$?

cat demo-out/session.log
echo
cat demo-out/vehicles.log
echo
cat demo-out/drives.log
echo
cat demo-out/engine-sound.log
echo
cat demo-out/world-events.log
echo
echo "Wrote demo-out/session.log, demo-out/trace.jsonl ($(wc -l < demo-out/trace.jsonl) native calls)"
echo "Wrote demo-out/vehicles.log, demo-out/vehicles-world.jsonl ($(wc -l < demo-out/vehicles-world.jsonl) frames)"
echo "Wrote demo-out/engine-sound.log, demo-out/engine-sound.wav (what the voices played) and the plot demo-out/engine-sound.svg/.png"
echo "Wrote demo-out/drives.log, demo-out/drives-world.jsonl ($(wc -l < demo-out/drives-world.jsonl) frames) and the plot demo-out/drives.svg/.png"
echo "Wrote demo-out/world-events.log and demo-out/world-events-world.jsonl"
echo "Wrote demo-out/vehicles.html and demo-out/drives.html (open them in a browser, straight from the folder)"
echo "Wrote demo-out/playground.html (open it in a browser, pick a vehicleconfig.json, press F7)"
find demo-out -maxdepth 1 \( -name '*.svg' -o -name '*.png' \) | LC_ALL=C sort | sed 's/^/  picture: /'

# The folder a player copies into the game's folder.
echo
scripts/package.sh
exit $status
