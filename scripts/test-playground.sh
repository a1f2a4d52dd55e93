#!/usr/bin/env bash
# The playground test: builds playground.html from the web build's module, plays the viewer's
# session (tests/viewer/session.txt) with the Linux simulator of LINUX_BUILD for the world the
# page's module must match, and plays the page in headless Chromium
# (tools/playground/test-playground.mjs), with the menu's pictures at two screen sizes
# (tests/playground/menu-pictures.txt). The page and the logs stay in build/web/playground-test/;
# with SCREENSHOTS=DIR the menu and a drive are pictured there.
#   scripts/test-playground.sh [LINUX_BUILD]     (default build/linux-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:-build/linux-asan}

scripts/install-viewer-deps.sh --browser
out=build/web/playground-test
rm -rf "$out"
mkdir -p "$out"
node tools/playground/make-playground.mjs build/web/tools/playground/playground-module.js \
    "$out/playground.html"
if ! "$linux/addon-sim" --config examples/vehicleconfig.json --log "$out/native.log" \
    --world "$out/native-world.jsonl" tests/viewer/session.txt >/dev/null; then
    cat "$out/native.log" >&2
    echo "test-playground: the session failed in addon-sim" >&2
    exit 1
fi
# The menu's pictures at two screen sizes, whose pixels the page's test reads as a player would.
pictures=()
for size in 1920x1080 1280x720; do
    mkdir -p "$out/pictures-$size"
    if ! "$linux/addon-sim" --config examples/vehicleconfig.json --screen "$size" \
        --pictures "$out/pictures-$size" --log "$out/pictures-$size.log" \
        tests/playground/menu-pictures.txt >/dev/null; then
        cat "$out/pictures-$size.log" >&2
        echo "test-playground: the menu pictures failed in addon-sim" >&2
        exit 1
    fi
    pictures+=(--picture "$out/pictures-$size/menu-root.svg" --picture "$out/pictures-$size/menu-car.svg")
done
node tools/playground/test-playground.mjs "$out/playground.html" --session tests/viewer/session.txt \
    --world "$out/native-world.jsonl" "${pictures[@]}" ${SCREENSHOTS:+--screenshots "$SCREENSHOTS"}
