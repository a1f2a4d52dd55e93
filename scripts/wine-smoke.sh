#!/usr/bin/env bash
# Plays sessions/wine/smoke.txt with the Windows build in a real Windows process under Wine, in
# both load orders: addon-runner.exe loads the stand-in script host (ScriptHookRDR2.dll),
# which has it load AddonVehicles.asi through LoadLibraryA; or it loads only the plug-in, as
# an ASI loader does, and the plug-in's imports bring the host in. The session opens the menu,
# selects a vehicle, whose engine sound plays from the sound folder on the real XAudio2,
# reloads the plug-in, and the runner unloads it with FreeLibrary. Without the host in the
# game's folder, the loader must refuse the plug-in. Installs Wine when it is missing; everything
# Wine writes stays in the build's wine/ folder, made afresh each run. Prints its own tally
# as "N passed, N failed"; fails when a check fails.
#   scripts/wine-smoke.sh [BUILD_DIR]    (default: build/windows-release)
#   scripts/wine-smoke.sh --prepare [BUILD_DIR]
#       only installs Wine and makes the fresh prefix, which the next run takes instead of
#       making its own (./test.sh does this while it compiles; nothing needs to be built)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
prepare_only=0
if [ "${1:-}" = "--prepare" ]; then
    prepare_only=1
    shift
fi
# The windows-release preset's build, or the build folder given.
build=$(realpath -m "${1:-$root/build/windows-release}")
if [ $prepare_only -eq 0 ]; then
    for file in standin/addon-runner.exe standin/ScriptHookRDR2.dll AddonVehicles.asi; do
        [ -f "$build/$file" ] || { echo "wine-smoke: missing $build/$file (build the windows-release preset)" >&2; exit 1; }
    done
fi

started=$(date +%s)
# shellcheck source=scripts/lib/wine-env.sh
source scripts/lib/wine-env.sh
wine_env "$build/wine"
work=$wine_folder
# A prefix --prepare made is taken once; any other run makes its own.
ready=$work/prefix-ready
if [ $prepare_only -eq 1 ] || [ ! -f "$ready" ]; then
    wine_env_make
    made_prefix=1
else
    rm -f "$ready"
    rm -rf "$work/game" "$work/game-plugin-first" "$work/game-no-host"
    wine_env_serve
    made_prefix=0
fi
prefixed=$(date +%s)
if [ $prepare_only -eq 1 ]; then
    touch "$ready"
    echo "wine-smoke: Wine and a fresh prefix $((prefixed - started)) s"
    exit 0
fi

mkdir -p "$work/game" "$work/game-plugin-first" "$work/game-no-host"
# The plug-in sits in the game's folder, where players put it; for the host-first order the
# stand-in host stays in its own folder beside the runner, which loads it.
cp "$build/AddonVehicles.asi" "$work/game/"
# For the plug-in-first order the folder is laid out as a player's game folder: the
# executable (the runner, standing for the game with its ASI loader), the script host and
# the plug-in side by side; so the Windows loader finds the host the plug-in imports there.
cp "$build/AddonVehicles.asi" "$build/standin/ScriptHookRDR2.dll" "$build/standin/addon-runner.exe" \
    "$work/game-plugin-first/"
# And a game folder without the host, where the loader must refuse the plug-in.
cp "$build/AddonVehicles.asi" "$build/standin/addon-runner.exe" "$work/game-no-host/"
# And the sound folder beside it, made here, as the game's current folder holds it.
for game in game game-plugin-first; do
    python3 scripts/make-sounds.py "$work/$game/Kettlecoach" >/dev/null
done

passed=0
failed=0
check() {
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $name"
    else
        failed=$((failed + 1))
        echo "FAILED: $name"
    fi
}
has() { tr -d '\r' < "$log" | grep -qE "$1"; }

# Plays the smoke session with RUNNER in FOLDER (the game's folder, its current folder);
# leaves the runner's output in $log and its exit status in $status.
play() {
    local folder=$1 runner=$2
    shift 2
    log=$work/$(basename "$folder").log
    status=0
    (cd "$folder" && timeout 300 "$wine" "$runner" --config "$root/examples/vehicleconfig.json" \
        "$@" "$root/sessions/wine/smoke.txt") >"$log" 2>&1 || status=$?
    sed 's/\r$//' "$log" | sed 's/^/  | /'
}

# What both load orders must show: the plug-in registered, the session played, the real
# XAudio2 used, and everything ended at FreeLibrary.
session_checks() {
    check "the runner exited cleanly (status $status)" test "$status" -eq 0
    check "the plug-in registered both routines and its keyboard handler" \
        has '^loaded AddonVehicles\.asi: 2 routines and a keyboard handler registered$'
    check "the script's checks held" has '^checks: [1-9][0-9]* passed, 0 failed$'
    check "the plug-in's natives were called" has '^check ok: line [0-9]+: called DRAW_SPRITE$'
    check "the vehicle was selected" has '^Vehicle selected: Steam Roadster$'
    check "FreeLibrary ended both routines and unregistered the handler" \
        has '^after FreeLibrary: 0 routines and no keyboard handler registered$'
    check "the engine and mastering voice came from the real XAudio2" \
        has '^audio: XAudio2Create(WithVersionInfo)? -> 0x00000000, CreateMasteringVoice -> 0x00000000.*; engine flags 0, processor 1;.* from .*\\system32\\xaudio2_9\.dll$'
    # The watcher hooks XAudio2's own slots for these (its copy of the documented layout):
    # a plug-in reaching them through another slot leaves none recorded.
    check "the engine sound set its voices' volumes and frequency ratios where XAudio2 has them" \
        has '; [1-9][0-9]* source voices, [1-9][0-9]* volumes and [1-9][0-9]* frequency ratios set;'
    check "the engine sound's idle loop played on the real XAudio2" \
        has '^check ok: line [0-9]+: audio looping$'
    check "the next load ended the voices the unload left" \
        has '^check ok: line [0-9]+: no-audio source-voice$'
    check "no contract violations" bash -c "! tr -d '\r' < '$log' | grep -q 'contract violation'"
    check "with XAudio2 nothing says there is no sound" bash -c "! tr -d '\r' < '$log' | grep -q 'no sound'"
}

echo "-- the host loaded first, and it loads the plug-in"
# Its audio keep variable forged first, at a block outside the heap that carries the keep's
# layout number: the plug-in must make its own.
play "$work/game" "$build/standin/addon-runner.exe" --forge-audio-keep
session_checks
check "the plug-in left a forged audio keep alone" has '^the forged audio keep was left alone$'

echo "-- the plug-in loaded first, alone, as an ASI loader does"
play "$work/game-plugin-first" "$work/game-plugin-first/addon-runner.exe" --plugin-first
check "the plug-in's imports brought in the script host beside it" \
    has '^AddonVehicles\.asi brought in ScriptHookRDR2\.dll from .*\\game-plugin-first\\ScriptHookRDR2\.dll$'
session_checks

echo "-- no XAudio2: xaudio2_9.dll disabled for the runner"
# The script is the plug-in's own silent case; the sound folder is there, the engine is not.
log=$work/no-audio.log
status=0
(cd "$work/game" && WINEDLLOVERRIDES="$WINEDLLOVERRIDES;xaudio2_9=d" timeout 120 "$wine" \
    "$build/standin/addon-runner.exe" --config "$root/examples/vehicleconfig.json" \
    "$root/sessions/wine/no-audio.txt") >"$log" 2>&1 || status=$?
sed 's/\r$//' "$log" | sed 's/^/  | /'
played_silently() { [ "$status" -eq 0 ] && has '^checks: [1-9][0-9]* passed, 0 failed$'; }
check "without XAudio2 the menu and the vehicle work, silently (status $status)" played_silently
check "without XAudio2 the plug-in found no engine to create" \
    has '^audio: no audio calls seen; 0 source voices'
says_once_why() {
    [ "$(tr -d '\r' <"$log" | grep -c '^AddonVehicles: no sound: ')" -eq 1 ] &&
        has '^AddonVehicles: no sound: xaudio2_9\.dll could not be loaded \(error 0x8007007E\); the vehicles run silently$'
}
check "without XAudio2 one line says why there is no sound, once" says_once_why

echo "-- the plug-in alone, with no script host in the game's folder"
play "$work/game-no-host" "$work/game-no-host/addon-runner.exe" --plugin-first
# 126: ERROR_MOD_NOT_FOUND, the loader's answer when an imported library is missing.
refused() { [ "$status" -ne 0 ] && has '^addon-runner: cannot load AddonVehicles\.asi: error 126'; }
check "the Windows loader refused the plug-in (status $status)" refused
finished=$(date +%s)

# The configuration checker as authors run it on Windows: clean on the example configuration
# (exit 0, no output), and a missing model named with its line (exit 1).
checker=$build/tools/check/addon-check.exe
check "addon-check.exe was built" test -f "$checker"
cp "$root/examples/vehicleconfig.json" "$work/game/example.json"
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); del d["Config"]["Vehicles"]["Skyhopper"]["topbladeModel"]; json.dump(d, open(sys.argv[2], "w"), indent=2)' \
    "$work/game/example.json" "$work/game/broken.json"
checker_run() { (cd "$work/game" && timeout 120 "$wine" "$checker" "$@" 2>/dev/null | tr -d '\r'; exit "${PIPESTATUS[0]}"); }
clean_out=$(checker_run example.json) && clean_status=0 || clean_status=$?
check "addon-check.exe finds the example configuration clean (status $clean_status)" \
    test "$clean_status" -eq 0 -a -z "$clean_out"
broken_out=$(checker_run broken.json) && broken_status=0 || broken_status=$?
names_the_key() {
    [ "$broken_status" -eq 1 ] &&
        grep -qE '^broken\.json:[0-9]+: vehicle "Skyhopper": key "topbladeModel"' <<<"$broken_out"
}
check "addon-check.exe names a missing key with its line (status $broken_status)" names_the_key

if [ $made_prefix -eq 1 ]; then
    echo "wine-smoke: Wine and a fresh prefix $((prefixed - started)) s, the sessions $((finished - prefixed)) s"
else
    echo "wine-smoke: the prefix made beforehand (--prepare), the sessions $((finished - prefixed)) s"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
