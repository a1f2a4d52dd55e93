#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when missing; or,
# given package names, those packages (as the Wine smoke test asks for Wine).
#   scripts/install-deps.sh              everything the demo and the Linux builds need
#   scripts/install-deps.sh --first      what the first Linux build needs, to start it sooner
#   scripts/install-deps.sh --rest       the rest of ./test.sh's: the cross compiler, the
#                                        clang tools, Wine, emscripten (the playground's
#                                        WebAssembly build) and the linters of the shell and
#                                        Python scripts, while the first build runs
#   scripts/install-deps.sh PACKAGE...
set -euo pipefail

first=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
       libglm-dev libsndfile1-dev python3-jsonschema)
# The demo's plots are drawn by Debian's matplotlib, run by Debian's python3.
others=(g++-mingw-w64-x86-64 clang-format librsvg2-bin llvm alsa-utils python3-matplotlib)
case "${1:-}" in
    "") packages=("${first[@]}" "${others[@]}") ;;
    --first) packages=("${first[@]}") ;;
    --rest) packages=("${others[@]}" clang clang-tidy libclang-rt-14-dev wine wine64 shellcheck
                      python3-pyflakes emscripten) ;;
    *) packages=("$@") ;;
esac
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages and not root: install them with apt-get, then run again." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    # The package lists once an hour is enough: a second install in the same run (./test.sh
    # installs in two steps) does not fetch them again.
    if [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name '*_Packages*' -mmin -60 -print -quit)" ]; then
        apt-get update -q
    fi
    apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi
