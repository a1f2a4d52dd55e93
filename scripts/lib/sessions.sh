# shellcheck shell=bash
# The sessions the golden replay (scripts/golden.sh, scripts/update-golden.sh) and the Wine
# parity (scripts/wine-parity.sh) play: one file each in sessions/replay/, NAME.session, so
# adding a session is adding a file. Its lines are KEY VALUE ('#' starts a comment):
#   script FILE   the session script (required)
#   config FILE   the vehicle configuration it plays on (required)
#   golden yes    its whole native call trace is checked in, as tests/golden/NAME.trace.jsonl
#                 (scripts/update-golden.sh writes it)
#   sounds yes    played with a generated sound folder, and under Wine with paced frames, so
#                 that the real XAudio2 keeps up
#   long yes      one of the long ones, which the parity starts first
# Every demo script (sessions/demo/*.txt) must be some session's, so the parity plays every one.
# Sourced from the repository's root.
sessions_folder=sessions/replay

# sessions all|golden: one line per session (every one, or the golden ones), by name:
# NAME SCRIPT CONFIG SOUNDS LONG. A file that does not read fails naming its line.
sessions() {
    local which=$1 file name count=0
    for file in "$sessions_folder"/*.session; do
        [ -f "$file" ] || continue
        name=$(basename "$file" .session)
        session_read "$file" || return 1
        count=$((count + 1))
        if [ "$which" = all ] || [ "$session_golden" = yes ]; then
            echo "$name $session_script $session_config $session_sounds $session_long"
        fi
    done
    if [ $count -eq 0 ]; then
        echo "sessions: no $sessions_folder/*.session" >&2
        return 1
    fi
}

# session_read FILE: sets session_script, session_config, session_golden, session_sounds and
# session_long from FILE, or says what is wrong with it and fails.
session_read() {
    local file=$1 line key value rest number=0
    session_script="" session_config="" session_golden=no session_sounds=no session_long=no
    while IFS= read -r line || [ -n "$line" ]; do
        number=$((number + 1))
        read -r key value rest <<<"${line%%#*}"
        [ -n "$key" ] || continue
        if [ -z "$value" ] || [ -n "$rest" ]; then
            echo "$file:$number: \"$key\" takes one value" >&2
            return 1
        fi
        case $key in
            script | config)
                if [ ! -f "$value" ]; then
                    echo "$file:$number: no file $value" >&2
                    return 1
                fi
                printf -v "session_$key" %s "$value"
                ;;
            golden | sounds | long)
                if [ "$value" != yes ] && [ "$value" != no ]; then
                    echo "$file:$number: \"$key\" is yes or no, not \"$value\"" >&2
                    return 1
                fi
                printf -v "session_$key" %s "$value"
                ;;
            *)
                echo "$file:$number: unknown key \"$key\" (script, config, golden, sounds, long)" >&2
                return 1
                ;;
        esac
    done <"$file"
    if [ -z "$session_script" ] || [ -z "$session_config" ]; then
        echo "$file: a session needs a script and a config" >&2
        return 1
    fi
}

# sessions_cover_demo: fails naming each demo script no session plays.
sessions_cover_demo() {
    local played script status=0
    played=$(sessions all | cut -d' ' -f2) || return 1
    for script in sessions/demo/*.txt; do
        if ! grep -qxF "$script" <<<"$played"; then
            echo "sessions: no $sessions_folder/*.session plays $script" >&2
            status=1
        fi
    done
    return $status
}
