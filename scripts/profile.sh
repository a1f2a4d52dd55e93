#!/usr/bin/env bash
# The stable figure of BENCHMARKS.md: instructions per frame spent in the plug-in's own code,
# from callgrind, which counts the same on a quiet machine and a loaded one.
#
#   scripts/profile.sh [BUILD_DIR [FRAMES [CASE...]]]
#       BUILD_DIR  a build of the linux-release preset (default build/linux-release; it is
#                  configured here when missing)
#       FRAMES     frames measured per case (default 600), after the case's own walk
#       CASE       cases by name (frame_benchmarks --list; default all of them)
#
# Each case runs under callgrind as `frame_benchmarks --profile CASE FRAMES`: costs are
# zeroed when the measured frames begin and dumped when they end. The plug-in's own code is
# every instruction of the plug-in's library, plus what the library functions it calls
# (libstdc++, libc, libm) execute for it; what the stand-in host executes when the plug-in
# calls it (natives, waits, Win32, audio) is the host's and is left out, shown apart.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh profile

build=${1:-build/linux-release}
frames=${2:-600}
shift $(($# > 2 ? 2 : $#))
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset linux-release -B "$build" >/dev/null
fi
cmake --build "$build" --target frame_benchmarks >/dev/null
program="$build/benchmarks/frame_benchmarks"

cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
    mapfile -t cases < <("$program" --list)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-14s %14s %14s %10s\n' case "plug-in Ir/fr" "host Ir/fr" "natives/fr"
for name in "${cases[@]}"; do
    valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" \
        --zero-before=AddonBenchMeasureStart --dump-before=AddonBenchMeasureEnd \
        "$program" --profile "$name" "$frames" >"$work/$name.txt" 2>"$work/$name.log" || {
        echo "$name: failed under callgrind:" >&2
        tail -5 "$work/$name.log" >&2
        exit 1
    }
    natives=$(sed -n 's/.* natives\/frame \([0-9.]*\).*/\1/p' "$work/$name.txt")
    python3 - "$work/$name.out.1" "$frames" "$name" "$natives" <<'PY'
import re
import sys

path, frames, name, natives = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
PLUGIN = re.compile(r"/AddonVehicles\.so$")
HOST = re.compile(r"/libstandin_host\.so$")

names = {"ob": {}, "fn": {}}


def named(kind, value):
    # Callgrind's name compression: "(id) name" defines an id, "(id)" refers to it.
    m = re.match(r"\((\d+)\)\s*(.*)", value)
    if not m:
        return value
    if m.group(2):
        names[kind][m.group(1)] = m.group(2)
    return names[kind].get(m.group(1), "")


def cost(line):
    fields = line.split()
    return int(fields[1]) if len(fields) > 1 else 0


ob = cob = ""
pending_call = False
plugin_self = plugin_out = plugin_to_host = 0
with open(path) as dump:
    for line in dump:
        line = line.rstrip("\n")
        if not line or line[0] == "#":
            continue
        key, _, value = line.partition("=")
        if key == "ob":
            ob = named("ob", value)
        elif key == "cob":
            cob = named("ob", value)
        elif key == "fn":
            named("fn", value)
            cob = ""
        elif key == "cfn" or key == "cfi" or key == "cfl":
            if key == "cfn":
                named("fn", value)
        elif key == "calls":
            pending_call = True
        elif line[0] in "0123456789+-*":
            c = cost(line)
            if pending_call:
                callee = cob or ob
                if PLUGIN.search(ob) and not PLUGIN.search(callee):
                    if HOST.search(callee):
                        plugin_to_host += c
                    else:
                        plugin_out += c
                pending_call = False
                cob = ""
            elif PLUGIN.search(ob):
                plugin_self += c

plugin = plugin_self + plugin_out
print(f"{name:<14} {plugin / frames:14.0f} {plugin_to_host / frames:14.0f} {natives:>10}")
PY
done
