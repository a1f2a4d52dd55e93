# shellcheck shell=bash
# The session both pages' tests are checked against: sessions/viewer/session.txt on the example
# configuration, played by BUILD's addon-sim into BUILD/page-session/. The viewer test builds its
# page from that world log and the playground test matches the page's module against it frame
# by frame, so one run of the simulator feeds both; it is played again only when the simulator,
# the plug-in, the stand-in, the script or the configuration is newer than the log. Sourced
# from the repository's root.
#   page_session BUILD    plays it when needed; sets page_world (the world log) and page_log
page_session_script=sessions/viewer/session.txt

page_session() {
    local build=$1 dir input stale=no
    dir=$build/page-session
    page_world=$dir/session-world.jsonl
    page_log=$dir/session.log
    for input in "$build/addon-sim" "$build/AddonVehicles.so" "$build/libstandin_host.so" \
        "$page_session_script" examples/vehicleconfig.json; do
        if [ ! -f "$page_world" ] || [ "$input" -nt "$page_world" ]; then
            stale=yes
        fi
    done
    [ $stale = yes ] || return 0
    rm -rf "$dir"
    mkdir -p "$dir"
    # Written aside and moved in once whole, so a run that stops halfway is played again.
    if ! "$build/addon-sim" --config examples/vehicleconfig.json --log "$page_log" \
        --world "$dir/world.partial" "$page_session_script" >/dev/null; then
        cat "$page_log" >&2
        echo "page session: $page_session_script failed in $build/addon-sim" >&2
        return 1
    fi
    mv "$dir/world.partial" "$page_world"
}
