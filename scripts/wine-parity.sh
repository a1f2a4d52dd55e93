#!/usr/bin/env bash
# Plays every session of sessions/replay/ (scripts/lib/sessions.sh: each demo session and each
# golden one) with the Windows build under Wine (addon-runner.exe) and with the Linux build (addon-sim),
# and compares what the plug-in did, line for line (scripts/compare-runs.py): the native call
# trace (same natives, order, frames and values), the world log, and, where a session plays
# sounds, each source voice's timeline (volumes and frequency ratios included). Floats within
# the tolerance compare-runs.py states; the differences the platforms must have are listed
# there, once, with their reasons. The first difference is named as scripts/golden.sh names
# a changed call.
#
# Both sides run on the session's clock (the Windows plug-in's GetTickCount answers the
# session's ticks), so the same script reaches the same frames; the Windows sessions run
# unpaced, except the ones with sounds, whose frames keep to real time so that Wine's real
# XAudio2 plays what they hand it. The Linux side gets the screen Wine reports.
#   scripts/wine-parity.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]
#       (default build/windows-release and build/linux-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
windows=$(realpath -m "${1:-build/windows-release}")
linux=$(realpath -m "${2:-build/linux-asan}")
sim=$linux/addon-sim
runner=$windows/standin/addon-runner.exe
for file in "$runner" "$windows/standin/ScriptHookRDR2.dll" "$windows/AddonVehicles.asi" "$sim"; do
    [ -f "$file" ] || { echo "wine-parity: missing $file (build the windows-release and linux-asan presets)" >&2; exit 1; }
done
started=$(date +%s)

# shellcheck source=scripts/lib/sessions.sh
source scripts/lib/sessions.sh
sessions_cover_demo
listed=$(sessions all)

# shellcheck source=scripts/lib/wine-env.sh
source scripts/lib/wine-env.sh
wine_env "$windows/wine"
# The prefix the smoke test left, or a fresh one.
[ -f "$WINEPREFIX/system.reg" ] || scripts/wine-smoke.sh --prepare "$windows" >/dev/null
wine_env_serve
work=$wine_folder/parity
rm -rf "$work"
mkdir -p "$work"

# The screen Wine's display driver reports without a display, which the plug-in measures at
# load; each Windows run prints what it saw, and a run that saw another fails below.
screen=1024x768

# run_windows NAME SCRIPT CONFIG SOUNDS: in a game folder of its own, as a player's, with the
# sound folder in it when SOUNDS is yes.
run_windows() {
    local name=$1 script=$2 config=$3 sounds=$4 folder=$work/$1 paced=()
    cp "$windows/AddonVehicles.asi" "$folder/"
    [ "$sounds" = yes ] && paced=(--paced)
    (cd "$folder" && timeout 300 "$wine" "$runner" --config "$root/$config" --session-clock "${paced[@]}" \
        --trace windows.trace.jsonl --world windows.world.jsonl \
        --audio-timeline windows.audio.jsonl "$root/$script") >"$folder/windows.log" 2>&1
}
run_linux() {
    local name=$1 script=$2 config=$3 sounds=$4 folder=$work/$1 extra=()
    # The same clips as the Windows run's, from its game folder.
    [ "$sounds" = yes ] && extra=(--sounds "$folder/Kettlecoach")
    "$sim" --config "$config" "${extra[@]}" --screen "$screen" --window 0 \
        --trace "$folder/linux.trace.jsonl" --world "$folder/linux.world.jsonl" \
        --audio-timeline "$folder/linux.audio.jsonl" --log "$folder/linux.log" --pictures "" \
        "$script" >/dev/null
}

# Each session's two runs side by side, then its comparison, three sessions at a time: a
# Windows run mostly waits on Wine (and, paced, on real time), a Linux run (a sanitizer
# build) on the processor, so three keep two cores busy while the paced one waits. The long
# ones go first (the paced engine sound, then the demo drives), so the short ones fill in
# beside them.
play_and_compare() {
    local name=$1 sounds=$4 folder=$work/$1 windows_pid start linux_done
    local linux_status=0 windows_status=0
    start=$(date +%s.%N)
    mkdir -p "$folder"
    if [ "$sounds" = yes ]; then
        # The clips the smoke test generated, when it left them: making them takes seconds.
        if [ -d "$windows/wine/game/Kettlecoach" ]; then
            cp -r "$windows/wine/game/Kettlecoach" "$folder/"
        else
            python3 scripts/make-sounds.py "$folder/Kettlecoach" >/dev/null
        fi
    fi
    (
        status=0
        run_windows "$@" || status=$?
        date +%s.%N >"$folder.windows-done"
        exit $status
    ) &
    windows_pid=$!
    run_linux "$@" || linux_status=$?
    linux_done=$(date +%s.%N)
    wait $windows_pid || windows_status=$?
    if [ $linux_status -ne 0 ]; then
        echo "wine-parity: $name: the Linux run failed (status $linux_status):"
        tail -n 20 "$folder/linux.log" | sed 's/^/  | /'
    fi
    if [ $windows_status -ne 0 ]; then
        echo "wine-parity: $name: the Windows run failed (status $windows_status):"
        tail -n 20 "$folder/windows.log" | tr -d '\r' | sed 's/^/  | /'
    fi
    [ $linux_status -eq 0 ] && [ $windows_status -eq 0 ] || return 1
    echo "wine-parity: $name: played in $(echo "$linux_done - $start" | bc) s on Linux, $(echo "$(cat "$folder.windows-done") - $start" | bc) s under Wine"
    if ! tr -d '\r' <"$folder/windows.log" | grep -q "^screen $screen, no game window$"; then
        echo "wine-parity: $name: Wine reported another screen than $screen: $(tr -d '\r' <"$folder/windows.log" | grep '^screen' || true)"
        return 1
    fi
    for kind in trace world audio; do
        scripts/compare-runs.py "$name" "$kind" "$folder/linux.$kind.jsonl" \
            "$folder/windows.$kind.jsonl" 2>&1 || return 1
    done
    if [ "$sounds" = yes ] && [ ! -s "$folder/linux.audio.jsonl" ]; then
        echo "wine-parity: $name: no voice played on Linux: the audio comparison saw nothing"
        return 1
    fi
}

# The paced ones with sounds first, then the long ones, then the rest.
mapfile -t sessions < <(awk '{ print ($4 == "yes" ? 0 : $5 == "yes" ? 1 : 2), $0 }' <<<"$listed" |
    sort -s -k1,1n | cut -d' ' -f2-)
# Sanitizer options for speed alone (a third of the Linux runs' time, and 400 MB less):
# no allocation stacks (a report still names the access), no quarantine of freed blocks and
# no leak check. The test suites run with them all; these runs are here for the calls.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0:detect_leaks=0:quarantine_size_mb=0:thread_local_quarantine_size_kb=0}
failed=0
running=()
names=()
for entry in "${sessions[@]}"; do
    read -r name script config sounds _ <<<"$entry"
    if [ ${#running[@]} -ge 3 ]; then
        wait "${running[0]}" || failed=1
        cat "$work/${names[0]}.out"
        running=("${running[@]:1}")
        names=("${names[@]:1}")
    fi
    play_and_compare "$name" "$script" "$config" "$sounds" >"$work/$name.out" 2>&1 &
    running+=($!)
    names+=("$name")
done
for index in "${!running[@]}"; do
    wait "${running[$index]}" || failed=1
    cat "$work/${names[$index]}.out"
done
echo "wine-parity: ${#sessions[@]} sessions on both platforms in $(($(date +%s) - started)) s"
exit $failed
