#!/usr/bin/env bash
# The playground test: builds playground.html from the web build's module (scripts/build-web.sh,
# a no-op when it is built), takes the world of the viewer's session (sessions/viewer/session.txt)
# played by the Linux simulator of LINUX_BUILD (scripts/lib/page-session.sh, shared with the
# viewer test) for the world the page's module must match, and plays the page in headless
# Chromium (tools/playground/test-playground.mjs), with the menu's pictures at two screen sizes
# (sessions/playground/menu-pictures.txt). The page and the logs stay in build/web/playground-test/;
# with SCREENSHOTS=DIR the menu and a drive are pictured there.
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
node tools/playground/test-playground.mjs "$out/playground.html" --session "$page_session_script" \
    --world "$page_world" "${pictures[@]}" ${SCREENSHOTS:+--screenshots "$SCREENSHOTS"}
