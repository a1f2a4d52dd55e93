#!/usr/bin/env bash
# Lays out release/: what a player copies into the game's folder, beside the script host.
#   AddonVehicles.asi           the plug-in (the windows-release build)
#   vehicleconfig.json          the example configuration, to edit
#   Kettlecoach/                the sound folder: the demo clips (scripts/make-sounds.py) and a
#                               note of the file names
#   addon-check.exe             the configuration checker, for vehicle authors
#   vehicleconfig.schema.json   the configuration's JSON Schema, for authors' editors
#   AddonVehicles-README.txt    a short read-me for players and authors
#   playground.html             the browser playground, for vehicle authors: the plug-in with
#                               the stand-in, built to WebAssembly (scripts/build-web.sh)
# and packs the same files into release/AddonVehicles-VERSION.zip, the download, checking
# that it holds exactly them. VERSION is project()'s in CMakeLists.txt.
# ADDON_WINDOWS_BUILD names another build folder for the Windows preset (default
# build/windows-release); ADDON_PLAYGROUND the playground page to ship (default
# demo-out/playground.html, which ./demo.sh writes first).
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(AddonVehicles VERSION \([0-9][0-9.]*\)[ )].*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
    echo "package.sh: no VERSION in CMakeLists.txt's project(AddonVehicles ...)" >&2
    exit 1
fi

build=${ADDON_WINDOWS_BUILD:-build/windows-release}
cmake --preset windows-release -B "$build" >/dev/null
cmake --build "$build" --target AddonVehicles addon-check

release=release
rm -rf "$release"
mkdir -p "$release/Kettlecoach"
cp "$build/AddonVehicles.asi" "$release/"
cp examples/vehicleconfig.json "$release/vehicleconfig.json"
cp "$build/tools/check/addon-check.exe" "$release/"
cp schema/vehicleconfig.schema.json "$release/"
sed 's/$/\r/' docs/release-readme.txt > "$release/AddonVehicles-README.txt"
playground=${ADDON_PLAYGROUND:-demo-out/playground.html}
if [ ! -f "$playground" ]; then
    echo "package.sh: no playground page at $playground (scripts/build-web.sh OUT.html makes one)" >&2
    exit 1
fi
cp "$playground" "$release/playground.html"

# The demo clips, every sound type's, when the generator that writes them exists.
clips=()
if [ -f scripts/make-sounds.py ]; then
    generated=$(mktemp -d)
    trap 'rm -rf "$generated"' EXIT
    python3 scripts/make-sounds.py "$generated" >/dev/null
    cp "$generated"/*.wav "$release/Kettlecoach/"
    mapfile -t clips < <(find "$generated" -maxdepth 1 -name '*.wav' -printf '%f\n' | LC_ALL=C sort)
fi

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
    if [ ${#clips[@]} -gt 0 ]; then
        echo "The clips here are simple demo sounds: replace them with your own."
    else
        echo "No sound files ship yet: until they are put here, the vehicles run silently."
    fi
} | sed 's/$/\r/' > "$release/Kettlecoach/README.txt"

# The download: the same files, sorted, with a fixed date so that equal inputs give an
# equal zip. It must hold exactly what release/ holds.
zip="AddonVehicles-$version.zip"
files=$(cd "$release" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
python3 - "$release" "$zip" "$files" <<'EOF'
import sys, zipfile
folder, name, files = sys.argv[1], sys.argv[2], sys.argv[3].split("\n")
with zipfile.ZipFile(f"{folder}/{name}", "w", zipfile.ZIP_DEFLATED) as archive:
    for path in files:
        info = zipfile.ZipInfo(path, date_time=(2020, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        with open(f"{folder}/{path}", "rb") as source:
            archive.writestr(info, source.read())
EOF
expected=(AddonVehicles.asi AddonVehicles-README.txt Kettlecoach/README.txt vehicleconfig.json
          addon-check.exe vehicleconfig.schema.json playground.html)
for clip in "${clips[@]}"; do
    expected+=("Kettlecoach/$clip")
done
# Every clip the shipped vehicles play must be among them.
if [ ${#clips[@]} -gt 0 ]; then
    for type in $types; do
        file=$type
        [ "$type" = sport ] && file=sportcar
        for clip in "${file}idle.wav" "${file}start.wav" "${file}stop.wav"; do
            if [ ! -f "$release/Kettlecoach/$clip" ]; then
                echo "package.sh: the sound generator wrote no $clip for \"$type\"" >&2
                exit 1
            fi
        done
    done
fi
want=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort -u)
got=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' \
      "$release/$zip" | LC_ALL=C sort)
if [ "$want" != "$got" ]; then
    echo "package.sh: $zip does not hold exactly the release's files" >&2
    diff <(echo "$want") <(echo "$got") >&2 || true
    exit 1
fi
python3 -m zipfile -t "$release/$zip" >/dev/null

echo "release/ (copy its contents into the game's folder; $zip is the same, packed):"
(cd "$release" && find . -type f ! -name '*.zip' | LC_ALL=C sort | sed 's|^\./|  |')
