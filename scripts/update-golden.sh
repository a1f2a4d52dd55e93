#!/usr/bin/env bash
# Rewrites the golden traces in tests/golden/ from the golden sessions (sessions/replay/) as
# they play now, and writes a new golden session's first.
set -euo pipefail
exec "$(dirname "$0")/golden.sh" --update "$@"
