#!/usr/bin/env bash
# Builds the playground's WebAssembly module (the web preset: the plug-in with the stand-in,
# tools/playground/) and, given a path, the page itself there.
#   scripts/build-web.sh [OUT.html]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web
# Debian's emcc runs its JavaScript tools on the machine's node, and a node that is not
# Debian's does not look in Debian's module folder for the parser they need.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web >/dev/null
cmake --build --preset web
if [ $# -gt 0 ]; then
    scripts/install-viewer-deps.sh
    node tools/playground/make-playground.mjs build/web/tools/playground/playground-module.js "$1"
fi
