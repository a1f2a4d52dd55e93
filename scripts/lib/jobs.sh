# shellcheck shell=bash
# Phases and jobs for ./test.sh: each phase timed, some run alongside the others at a lower
# priority, and a table of how long each took at the end, also when one fails. Sourced from
# the repository's root, after `set -euo pipefail`.
#   jobs_begin LOGS      starts the clock; each job's output goes to LOGS/NAME.log
#   phase NAME CMD...    runs CMD in the foreground, timed under NAME
#   alongside NAME NICENESS CMD...
#                        runs CMD in the background at that niceness (its children inherit it)
#   await NAME           waits for that job, shows its output, and fails when it failed
# On exit, a failure included, every job still running is ended with all it started, and the
# table is printed; the script exits with its own status.

jobs_begin() {
    jobs_logs=$1
    rm -rf "$jobs_logs"
    mkdir -p "$jobs_logs"
    jobs_t0=$(date +%s)
    jobs_records=$jobs_logs/phases.txt  # START END STATUS NAME, one line a phase or job
    : >"$jobs_records"
    jobs_current=""
    jobs_current_start=0
    declare -gA jobs_pids=()
    trap jobs_end EXIT
}

# jobs_record START STATUS NAME: one line of the table, ended now.
jobs_record() {
    printf '%s %s %s %s\n' "$(($1 - jobs_t0))" "$(($(date +%s) - jobs_t0))" "$2" "$3" \
        >>"$jobs_records"
}

phase() {
    jobs_current=$1
    jobs_current_start=$(date +%s)
    shift
    "$@"
    jobs_record "$jobs_current_start" ok "$jobs_current"
    jobs_current=""
}

jobs_log() { echo "$jobs_logs/${1//[^a-zA-Z0-9]/_}.log"; }

alongside() {
    local name=$1 niceness=$2 log
    log=$(jobs_log "$name")
    shift 2
    (
        # The job's own process takes the niceness before it starts anything, so all it runs
        # inherits it (never a higher priority than the script's own, which takes root).
        if [ "$niceness" -gt "$(ps -o ni= -p "$BASHPID")" ]; then
            renice -n "$niceness" -p "$BASHPID" >/dev/null
        fi
        start=$(date +%s)
        if "$@" >"$log" 2>&1; then
            jobs_record "$start" ok "$name (alongside)"
        else
            jobs_record "$start" FAILED "$name (alongside)"
            exit 1
        fi
    ) &
    jobs_pids[$name]=$!
}

await() {
    local name=$1 status=0
    wait "${jobs_pids[$name]}" || status=$?
    unset "jobs_pids[$name]"
    echo "== $name (ran alongside)"
    cat "$(jobs_log "$name")"
    if [ $status -ne 0 ]; then
        echo "$name failed ($(jobs_log "$name"))" >&2
        return 1
    fi
}

# jobs_end_tree PID: ends the process and everything it started.
jobs_end_tree() {
    local child children
    children=$(pgrep -P "$1" || true)
    kill "$1" 2>/dev/null || true
    for child in $children; do
        jobs_end_tree "$child"
    done
}

jobs_end() {
    local status=$? pid start end state name
    if [ -n "$jobs_current" ]; then
        jobs_record "$jobs_current_start" FAILED "$jobs_current"
    fi
    for pid in "${jobs_pids[@]}"; do
        jobs_end_tree "$pid"
    done
    echo
    echo "Phase                                 Seconds  From   To"
    sort -n -k1,1 -k2,2 "$jobs_records" | while read -r start end state name; do
        printf '%-36s %8d %5d %5d%s\n' "$name" "$((end - start))" "$start" "$end" \
            "$([ "$state" = ok ] || echo "  $state")"
    done
    printf '%-36s %8d  (load at the end: %s)\n' "total" "$(($(date +%s) - jobs_t0))" \
        "$(cut -d' ' -f1-3 /proc/loadavg)"
    exit "$status"
}
