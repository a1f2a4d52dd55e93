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
#
# Beside each phase's wall-clock seconds the table gives its CPU seconds (user + system, of the
# phase's process and every process it started and waited for): on a machine shared with
# other builds the wall clock says little about where the cores went, the CPU seconds do.
# A command that is not one of the script's functions runs as a child subreaper
# (adopt-orphans.py), so that the processes Chromium leaves to outlive their parent are reaped,
# and counted, within their phase rather than by init.
# A foreground phase runs in a subshell of its own so that a job alongside, reaped by the
# script meanwhile, is not counted in it; only `phase NAME await JOB` runs in the script.

jobs_begin() {
    jobs_logs=$1
    rm -rf "$jobs_logs"
    mkdir -p "$jobs_logs"
    jobs_t0=$(date +%s)
    jobs_records=$jobs_logs/phases.txt  # START END STATUS CPU NAME, one line a phase or job
    : >"$jobs_records"
    jobs_current=""
    jobs_current_start=0
    declare -gA jobs_pids=()
    trap jobs_end EXIT
}

# jobs_cpu [PID]: the CPU seconds (user + system) the process has used and those of its children
# it has waited for, to the hundredth (the clock ticks of /proc/PID/stat).
jobs_cpu() {
    awk -v tick="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); \
        printf "%.2f", ($12 + $13 + $14 + $15) / tick }' "/proc/${1:-$BASHPID}/stat"
}

# jobs_record START STATUS CPU NAME: one line of the table, ended now.
jobs_record() {
    printf '%s %s %s %s %s\n' "$(($1 - jobs_t0))" "$(($(date +%s) - jobs_t0))" "$2" "$3" "$4" \
        >>"$jobs_records"
}

# jobs_counted CMD...: runs CMD; a program or script as a child subreaper (see above), once
# python3 is there (a fresh machine installs it in the first phase).
jobs_counted() {
    if declare -F "$1" >/dev/null || ! command -v python3 >/dev/null; then
        "$@"
    else
        scripts/lib/adopt-orphans.py "$@"
    fi
}

phase() {
    jobs_current=$1
    jobs_current_start=$(date +%s)
    shift
    if [ "$1" = await ]; then
        "$@"  # waiting: the job's own line has its CPU seconds
        jobs_record "$jobs_current_start" ok 0 "$jobs_current"
        jobs_current=""
        return
    fi
    local cpu_file status=0
    cpu_file=$jobs_logs/.cpu
    # The subshell writes its CPU seconds as it exits, also when the command fails. Not
    # `( ... ) || status=$?`: that would switch set -e off inside it.
    set +e
    (
        set -e
        trap 'jobs_cpu >"$cpu_file"' EXIT
        jobs_counted "$@"
    )
    status=$?
    set -e
    if [ $status -ne 0 ]; then
        jobs_current_cpu=$(cat "$cpu_file")
        return $status
    fi
    jobs_record "$jobs_current_start" ok "$(cat "$cpu_file")" "$jobs_current"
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
        job=$BASHPID  # not $(jobs_cpu): that would be the substitution's own process
        if jobs_counted "$@" >"$log" 2>&1; then
            jobs_record "$start" ok "$(jobs_cpu $job)" "$name (alongside)"
        else
            jobs_record "$start" FAILED "$(jobs_cpu $job)" "$name (alongside)"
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
        jobs_record "$jobs_current_start" FAILED "${jobs_current_cpu:-0}" "$jobs_current"
    fi
    for pid in "${jobs_pids[@]}"; do
        jobs_end_tree "$pid"
    done
    echo
    echo "Phase                                 Seconds   CPU s  From   To"
    sort -n -k1,1 -k2,2 "$jobs_records" | while read -r start end state cpu name; do
        printf '%-36s %8d %7.0f %5d %5d%s\n' "$name" "$((end - start))" "$cpu" "$start" "$end" \
            "$([ "$state" = ok ] || echo "  $state")"
    done
    # The script's own CPU seconds with those of every process it waited for: the run's
    # whole cost, whatever else the machine was doing.
    printf '%-36s %8d %7.0f  (load at the end: %s)\n' "total" "$(($(date +%s) - jobs_t0))" \
        "$(jobs_cpu $$)" "$(cut -d' ' -f1-3 /proc/loadavg)"
    exit "$status"
}
