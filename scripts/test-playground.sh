#!/usr/bin/env bash
# The playground test: builds playground.html from the web build's module (scripts/build-web.sh,
# a no-op when it is built), takes the world of the viewer's session (sessions/viewer/session.txt)
# played by the Linux simulator of LINUX_BUILD (scripts/lib/page-session.sh, shared with the
# viewer test) for the world the page's module must match, and plays the page in headless
# Chromium (tools/playground/test-playground.mjs), with the menu's pictures at two screen sizes
# (sessions/playground/menu-pictures.txt), in two browsers at once. The page and the logs stay in
# build/web/playground-test/; with SCREENSHOTS=DIR the menu and a drive are pictured there.
#   scripts/test-playground.sh [LINUX_BUILD]     (default build/linux-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/page-session.sh
source scripts/lib/page-session.sh
linux=${1:-build/linux-asan}

scripts/install-viewer-deps.sh --browser
out=build/web/playground-test
rm -rf "$out"
mkdir -p "$out"
scripts/build-web.sh "$out/playground.html"
page_session "$linux"
# The menu's pictures at two screen sizes, whose pixels the page's test reads as a player would.
pictures=()
for size in 1920x1080 1280x720; do
    mkdir -p "$out/pictures-$size"
    if ! "$linux/addon-sim" --config examples/vehicleconfig.json --screen "$size" \
        --pictures "$out/pictures-$size" --log "$out/pictures-$size.log" \
        sessions/playground/menu-pictures.txt >/dev/null; then
        cat "$out/pictures-$size.log" >&2
        echo "test-playground: the menu pictures failed in addon-sim" >&2
        exit 1
    fi
    pictures+=(--picture "$out/pictures-$size/menu-root.svg" --picture "$out/pictures-$size/menu-car.svg")
done
# Two browsers side by side, each with its own copy of the page (and so its own scratch folder):
# the game's parts with the menu's pictures, and the workshop's long afternoon (the session kept,
# the new vehicle, the meshes, Save and the turn). The test runs last in ./test.sh, when the
# builds beside it are done and both cores are free.
play() {
    local name=$1 parts=$2
    shift 2
    mkdir -p "$out/$name"
    cp "$out/playground.html" "$out/$name/playground.html"
    node tools/playground/test-playground.mjs "$out/$name/playground.html" --session "$page_session_script" \
        --world "$page_world" --only "$parts" "$@" ${SCREENSHOTS:+--screenshots "$SCREENSHOTS"} >"$out/$name.log" 2>&1
}
play game drive,broken,reload,sound,workshop,own,lift,boat,keys,pad,enter,fibers,parity "${pictures[@]}" &
game=$!
play workshop unhindered,session,newvehicle,meshes,save,turn &
workshop=$!
status=0
wait $game || status=1
wait $workshop || status=1
cat "$out/game.log" "$out/workshop.log"
exit $status
