#!/usr/bin/env bash
# Installs what the 3D viewer pages need, when missing: Node.js and npm (Debian's, unless a
# node is already on the path), the pinned npm packages of tools/viewer (npm ci, from its lock
# file), and with --browser Debian's chromium, which the viewer test drives.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    scripts/install-deps.sh node
fi
if [ "${1:-}" = "--browser" ]; then
    scripts/install-deps.sh browser
fi
# Again whenever the lock file changed since the last install.
if [ ! -f tools/viewer/node_modules/.package-lock.json ] ||
    [ tools/viewer/package-lock.json -nt tools/viewer/node_modules/.package-lock.json ]; then
    (cd tools/viewer && npm ci --no-audit --no-fund --loglevel=error)
fi
