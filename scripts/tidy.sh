#!/usr/bin/env bash
# clang-tidy over the plug-in's sources (src/), with the checks of .clang-tidy: any finding
# fails. The compile commands come from a configure-only clang build in build/tidy.
#
# A file is checked again only when what clang-tidy would read changed since its last clean
# pass: its preprocessed text (the file and every header it reaches, src/'s included), its
# compile command, .clang-tidy or clang-tidy itself. The passes are kept by that content in
# build/tidy/passed/, so a fresh clone checks everything, and a header changed checks every
# file that includes it. --all checks every file whatever passed before.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh tidy
# Each file as it stands, without a precompiled header (none is built here) or a unity file.
cmake -S . -B build/tidy -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DADDON_BUILD_TESTS=OFF -DADDON_PCH=OFF -DADDON_UNITY=OFF >/dev/null
passed=build/tidy/passed
[ "${1:-}" != --all ] || rm -rf "$passed"
mkdir -p "$passed"

# Lines "FILE KEY" for each file of src/ whose key is not among the passes.
mapfile -t pending < <(python3 - build/tidy/compile_commands.json "$passed" <<'PY'
import concurrent.futures, hashlib, json, os, shlex, subprocess, sys

commands, passed = json.load(open(sys.argv[1])), sys.argv[2]
common = hashlib.sha256()
common.update(subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout)
common.update(open(".clang-tidy", "rb").read())

def key(entry):
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    pre, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word != "-c":
            pre.append(word)
    text = subprocess.run(pre + ["-E"], cwd=entry["directory"], capture_output=True).stdout
    digest = common.copy()
    digest.update(entry.get("command", " ".join(words)).encode() + b"\0" + text)
    return digest.hexdigest()

def stored(file):
    path = os.path.join(passed, hashlib.sha256(file.encode()).hexdigest())
    return open(path).read().strip() if os.path.exists(path) else None

entries = [e for e in commands if "/src/" in e["file"]]
with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
    for entry, k in zip(entries, pool.map(key, entries)):
        if stored(entry["file"]) != k:
            print(entry["file"], k)
PY
)
total=$(python3 -c 'import json,sys; print(sum("/src/" in e["file"] for e in json.load(open(sys.argv[1]))))' \
    build/tidy/compile_commands.json)
if [ ${#pending[@]} -eq 0 ]; then
    echo "tidy: src/ clean (all $total files unchanged since their last clean pass)"
    exit 0
fi
echo "tidy: checking ${#pending[@]} of $total files (the others unchanged since their last clean pass)"

# One clang-tidy a file, a core each; a clean file's key is kept as it passes.
: >build/tidy/findings.txt
check_one() {  # FILE KEY
    local out
    if out=$(clang-tidy -p build/tidy --quiet "$1" 2>&1); then
        printf '%s\n' "$2" >"build/tidy/passed/$(printf '%s' "$1" | sha256sum | cut -d' ' -f1)"
    else
        printf '%s\n' "$out" >>build/tidy/findings.txt
        return 1
    fi
}
export -f check_one
if ! printf '%s\n' "${pending[@]}" | xargs -P "$(nproc)" -L 1 bash -c 'check_one "$@"' _; then
    grep -E "(error|warning):" build/tidy/findings.txt | sort -u >&2 || cat build/tidy/findings.txt >&2
    echo "tidy: findings above (build/tidy/findings.txt)" >&2
    exit 1
fi
echo "tidy: src/ clean"
