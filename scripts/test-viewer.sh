#!/usr/bin/env bash
# The viewer test: plays tests/viewer/session.txt with the simulator of BUILD_DIR (default
# build/linux-asan), builds a viewer page from its fresh world log and checks it in headless
# Chromium (tools/viewer/test-viewer.mjs). The page and its screenshot stay in
# BUILD_DIR/viewer-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/linux-asan}

scripts/install-viewer-deps.sh --browser
out=$build/viewer-test
rm -rf "$out"
mkdir -p "$out"
if ! "$build/addon-sim" --config examples/vehicleconfig.json --log "$out/session.log" \
    --world "$out/session-world.jsonl" tests/viewer/session.txt >/dev/null; then
    cat "$out/session.log" >&2
    echo "test-viewer: the session failed" >&2
    exit 1
fi
node tools/viewer/test-viewer.mjs "$out" --drives "$out/session-world.jsonl"
