#!/usr/bin/env bash
# Golden traces: each golden session (sessions/replay/NAME.session with "golden yes";
# scripts/lib/sessions.sh) has its whole native call trace checked in as
# tests/golden/NAME.trace.jsonl. With no argument this replays every golden session and fails
# at the first call that differs, naming it; with --update it writes the traces anew (a
# behaviour change updates them in the same commit, and a new golden session gets its first).
#   scripts/golden.sh [--update] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
update=0
if [ "${1:-}" = "--update" ]; then
    update=1
    shift
fi
build=${1:-build/linux-debug}
sim=$build/addon-sim
[ -x "$sim" ] || { echo "golden: no $sim (build the linux-debug preset)" >&2; exit 1; }

# shellcheck source=scripts/lib/sessions.sh
source scripts/lib/sessions.sh
listed=$(sessions golden)
[ -n "$listed" ] || { echo "golden: no session in $sessions_folder/ says \"golden yes\"" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
while read -r name script config _; do
    trace=$work/$name.trace.jsonl
    if ! "$sim" --config "$config" --trace "$trace" --log "$work/$name.log" --pictures "" \
        "$script" </dev/null >/dev/null; then
        echo "golden: $name: the session failed:" >&2
        tail -20 "$work/$name.log" >&2
        failed=1
        continue
    fi
    golden=tests/golden/$name.trace.jsonl
    if [ $update -eq 0 ] && [ ! -f "$golden" ]; then
        echo "golden: $name: no $golden yet (scripts/update-golden.sh writes it)" >&2
        failed=1
    elif [ $update -eq 1 ]; then
        cp "$trace" "$golden"
        echo "golden: $name: wrote $golden ($(wc -l <"$golden") calls)"
    elif ! cmp -s "$trace" "$golden"; then
        # The first differing call, with its line number: the call that changed.
        line=$( (cmp "$trace" "$golden" 2>/dev/null || true) | sed -n 's/.* line \([0-9]*\).*/\1/p')
        line=${line:-$(($(wc -l <"$golden") + 1))}
        echo "golden: $name: call $line differs from $golden" >&2
        echo "  expected: $(sed -n "${line}p" "$golden")" >&2
        echo "  got:      $(sed -n "${line}p" "$trace")" >&2
        echo "  (scripts/golden.sh --update rewrites the traces after a deliberate change)" >&2
        failed=1
    else
        echo "golden: $name: $(wc -l <"$golden") calls as recorded"
    fi
done <<<"$listed"
exit $failed
