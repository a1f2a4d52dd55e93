#!/usr/bin/env bash
# Lays out release/: what a player copies into the game's folder, beside the script host.
#   AddonVehicles.asi   the plug-in (the windows-release build)
#   vehicleconfig.json  the example configuration, to edit
#   Kettlecoach/        the sound folder, with a note of the WAV files each sound type needs
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset windows-release >/dev/null
cmake --build --preset windows-release --target AddonVehicles

release=release
rm -rf "$release"
mkdir -p "$release/Kettlecoach"
cp build/windows-release/AddonVehicles.asi "$release/"
cp examples/vehicleconfig.json "$release/vehicleconfig.json"

# The sound types the shipped configuration names, in order of first use.
types=$(sed -n 's/.*"soundType"[[:space:]]*:[[:space:]]*"\([^"]*\)".*/\1/p' examples/vehicleconfig.json |
        awk '!seen[$0]++')
{
    echo "Kettlecoach: the vehicle sounds"
    echo
    echo "A vehicle's \"soundType\" in vehicleconfig.json names the WAV files it plays from this"
    echo "folder: <type>idle.wav, <type>start.wav and <type>stop.wav. For the sound type"
    echo "\"truck\" that is: truckidle.wav truckstart.wav truckstop.wav (the one exception:"
    echo "\"sport\" plays sportcaridle.wav sportcarstart.wav sportcarstop.wav)"
    echo
    echo "The sound types the shipped vehicleconfig.json uses, and the files each needs:"
    for type in $types; do
        file=$type
        [ "$type" = sport ] && file=sportcar
        echo "  $type: ${file}idle.wav ${file}start.wav ${file}stop.wav"
    done
    echo
    echo "No sound files ship yet: until they are put here, the vehicles run silently."
} | sed 's/$/\r/' > "$release/Kettlecoach/README.txt"

echo "release/ (copy its contents into the game's folder):"
(cd "$release" && find . -type f | sort | sed 's|^\./|  |')
