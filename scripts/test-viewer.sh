#!/usr/bin/env bash
# The viewer test: builds a viewer page from the world log of sessions/viewer/session.txt played
# with the simulator of BUILD_DIR (default build/linux-asan; scripts/lib/page-session.sh, which
# the playground test shares) and checks it in headless Chromium (tools/viewer/test-viewer.mjs).
# The page and its screenshot stay in BUILD_DIR/viewer-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/page-session.sh
source scripts/lib/page-session.sh
build=${1:-build/linux-asan}

scripts/install-viewer-deps.sh --browser
out=$build/viewer-test
rm -rf "$out"
mkdir -p "$out"
page_session "$build"
node tools/viewer/test-viewer.mjs "$out" --drives "$page_world"
