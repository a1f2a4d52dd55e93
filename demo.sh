#!/usr/bin/env bash
# Builds the plug-in and the simulator, then plays the demo session on the example
# configuration. Everything it writes lands in demo-out/; the player's folder in release/.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset linux-debug >/dev/null
cmake --build --preset linux-debug --target addon-sim AddonVehicles

rm -rf demo-out
mkdir -p demo-out
status=0
build/linux-debug/addon-sim \
    --config examples/vehicleconfig.json \
    --trace demo-out/trace.jsonl \
    --log demo-out/session.log \
    --pictures demo-out \
    demo/session.txt || status=$?

# One vehicle of each type, spawned, pictured from above and from the side, and removed;
# the world log has every entity's path.
build/linux-debug/addon-sim \
    --config examples/vehicleconfig.json \
    --log demo-out/vehicles.log \
    --world demo-out/vehicles-world.jsonl \
    --pictures demo-out \
    demo/vehicles.txt || status=$?

cat demo-out/session.log
echo
cat demo-out/vehicles.log
echo
echo "Wrote demo-out/session.log, demo-out/trace.jsonl ($(wc -l < demo-out/trace.jsonl) native calls)"
echo "Wrote demo-out/vehicles.log, demo-out/vehicles-world.jsonl ($(wc -l < demo-out/vehicles-world.jsonl) frames)"
ls demo-out/*.svg demo-out/*.png 2>/dev/null | sed 's/^/  picture: /'

# The folder a player copies into the game's folder.
echo
scripts/package.sh
exit $status
