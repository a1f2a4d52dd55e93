#!/usr/bin/env bash
# clang-tidy over the plug-in's sources (src/), with the checks of .clang-tidy: any finding
# fails. The compile commands come from configure-only clang builds in build/tidy.
#
# Most of a file's time in clang-tidy goes to the checks that match the syntax tree walking
# every declaration the file reaches, the JSON library's and the standard library's included,
# although they report only in src/. So those checks run over the plug-in's files merged as its
# unity build merges them (build/tidy/merged), a few walks in all. The analyzer's checks
# follow a function's paths only in the file being checked, and the check for a source file
# included by mistake would see the merged files' own includes, so those run file by file
# (build/tidy/files), each on its own preprocessed text as it stands.
#
# A run is made again only when what clang-tidy would read for it changed since its last clean
# pass: its preprocessed text, comments kept, for a NOLINT is one (the file, or the merged
# files, and every header reached, src/'s included), its compile command, its checks, .clang-tidy or clang-tidy itself. The passes are
# kept by that content in build/tidy/passed/, so a fresh clone checks everything, and a header
# changed checks every file that includes it. --all checks everything whatever passed before.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh clang tidy
# Without a precompiled header (none is built here); file by file, and merged.
for layout in files:OFF merged:ON; do
    cmake -S . -B "build/tidy/${layout%:*}" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Debug -DADDON_BUILD_TESTS=OFF -DADDON_PCH=OFF \
        -DADDON_UNITY="${layout#*:}" >/dev/null
done
passed=build/tidy/passed
[ "${1:-}" != --all ] || rm -rf "$passed"
mkdir -p "$passed"

python3 - "$passed" <<'PY'
import concurrent.futures, hashlib, json, os, re, shlex, subprocess, sys

passed = sys.argv[1]
root = os.getcwd()
common = hashlib.sha256()
common.update(subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout)
common.update(open(".clang-tidy", "rb").read())


def entries(layout):
    """The compile commands of build/tidy/LAYOUT whose file is, or merges, a file of src/."""
    found = []
    for entry in json.load(open(f"build/tidy/{layout}/compile_commands.json")):
        file = entry["file"]
        if file.startswith(f"{root}/src/") or (
            "/Unity/" in file and f'"{root}/src/' in open(file).read()):
            found.append(entry)
    return found


files, merged = entries("files"), entries("merged")
listed = subprocess.run(["clang-tidy", "--list-checks", "-p", "build/tidy/files", files[0]["file"]],
                        capture_output=True, text=True, check=True).stdout
enabled = re.findall(r"^\s+(\S+)$", listed.split("Enabled checks:", 1)[1], re.M)
per_file = [c for c in enabled if c.startswith("clang-analyzer-") or c == "bugprone-suspicious-include"]
walks = [c for c in enabled if c not in per_file]
runs = [("files", e, per_file) for e in files] + [("merged", e, walks) for e in merged]


def key(run):
    layout, entry, checks = run
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    pre, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word != "-c":
            pre.append(word)
    text = subprocess.run(pre + ["-E", "-C"], cwd=entry["directory"], capture_output=True).stdout
    digest = common.copy()
    digest.update(",".join(checks).encode() + b"\0")
    digest.update(entry.get("command", " ".join(words)).encode() + b"\0" + text)
    return digest.hexdigest()


def pass_path(run):
    return os.path.join(passed, hashlib.sha256(f"{run[0]}:{run[1]['file']}".encode()).hexdigest())


def stored(run):
    path = pass_path(run)
    return open(path).read().strip() if os.path.exists(path) else None


def check(run, k):
    layout, entry, checks = run
    result = subprocess.run(["clang-tidy", "-p", f"build/tidy/{layout}", "--quiet",
                             "--checks=-*," + ",".join(checks), entry["file"]],
                            capture_output=True, text=True)
    if result.returncode == 0:
        with open(pass_path(run), "w") as out:
            out.write(k + "\n")
    return result.returncode, result.stdout + result.stderr


def name(run):
    file = run[1]["file"]
    if "/Unity/" in file:
        return f"{len(re.findall('#include', open(file).read()))} files merged"
    return os.path.relpath(file)


workers = os.cpu_count()
with concurrent.futures.ThreadPoolExecutor(workers) as pool:
    pending = [(run, k) for run, k in zip(runs, pool.map(key, runs)) if stored(run) != k]
if not pending:
    print(f"tidy: src/ clean (all {len(runs)} runs unchanged since their last clean pass)")
    sys.exit(0)
if len(pending) == len(runs):
    print(f"tidy: all {len(runs)} runs to make (no clean pass kept for any)", flush=True)
else:
    print(f"tidy: {len(pending)} of {len(runs)} runs to make, the others unchanged since their "
          f"last clean pass: " + ", ".join(name(run) for run, _ in pending), flush=True)
# The merged walks are the longest: first, so that the two cores end together.
pending.sort(key=lambda item: item[0][0] != "merged")
findings = []
with concurrent.futures.ThreadPoolExecutor(workers) as pool:
    for status, output in pool.map(lambda item: check(*item), pending):
        if status != 0:
            findings.append(output)
if findings:
    text = "\n".join(findings)
    with open("build/tidy/findings.txt", "w") as out:
        out.write(text)
    lines = sorted(set(re.findall(r"^.*(?:error|warning):.*$", text, re.M)))
    print("\n".join(lines) if lines else text, file=sys.stderr)
    print("tidy: findings above (build/tidy/findings.txt)", file=sys.stderr)
    sys.exit(1)
print("tidy: src/ clean")
PY
