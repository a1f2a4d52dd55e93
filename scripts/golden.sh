#!/usr/bin/env bash
# Golden traces: each golden session (sessions/replay/NAME.session with "golden yes";
# scripts/lib/sessions.sh) has its whole native call trace checked in as
# tests/golden/NAME.trace.jsonl. With no argument this replays every golden session and fails
# when a trace differs, naming its first differing call (number, frame, routine, native, the
# arguments before and now) and counting the rest (scripts/lib/golden-diff.py); with --update it
# writes the traces anew (a behaviour change updates them in the same commit, and a new golden
# session gets its first) and suggests a commit message naming the calls it accepts.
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
differed=
accepted=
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
        accepted+=$(python3 scripts/lib/golden-diff.py accept "$name" "$golden" "$trace")
        accepted+=$'\n'
        cp "$trace" "$golden"
        echo "golden: $name: wrote $golden ($(wc -l <"$golden") calls)"
    elif ! cmp -s "$trace" "$golden"; then
        python3 scripts/lib/golden-diff.py check "$name" "$golden" "$trace" || true
        differed=yes
        failed=1
    else
        echo "golden: $name: $(wc -l <"$golden") calls as recorded"
    fi
done <<<"$listed"
if [ $update -eq 0 ] && [ $failed -eq 1 ] && [ -n "$differed" ]; then
    echo "golden: update only when the change is meant (scripts/update-golden.sh $build), and" \
        "name the calls it accepts in the commit message" >&2
fi
if [ $update -eq 1 ] && [ -n "${accepted//$'\n'/}" ]; then
    echo "golden: a commit message for these traces, naming the calls they accept:"
    echo
    echo "    Golden traces: <why the calls changed>"
    echo
    grep -v '^$' <<<"$accepted" | sed 's/^/    accepts /'
fi
exit $failed
