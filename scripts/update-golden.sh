#!/usr/bin/env bash
# Rewrites the golden traces in tests/golden/ from the sessions as they play now.
set -euo pipefail
exec "$(dirname "$0")/golden.sh" --update "$@"
