#!/usr/bin/env bash
# Installs the Debian packages of the named groups, when missing. Every package is named here
# once, in its group, and the scripts ask for what they need by group.
#   scripts/install-deps.sh              what the demo and the Linux builds need (build windows
#                                        format demo)
#   scripts/install-deps.sh GROUP...     those groups: ./test.sh asks for `build clang` first,
#                                        to start the first build sooner, then the rest of its own
set -euo pipefail

group() {
    case "$1" in
        build) echo cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev \
            nlohmann-json3-dev libglm-dev libsndfile1-dev python3-jsonschema ;;
        # The cross compiler; llvm for llvm-undname and the DLL checks.
        windows) echo g++-mingw-w64-x86-64 llvm ;;
        format) echo clang-format ;;
        # The demo's pictures and sounds; its plots are drawn by Debian's matplotlib.
        demo) echo librsvg2-bin alsa-utils python3-matplotlib ;;
        # The sanitizer builds and the fuzz targets are clang's, with its runtimes.
        clang) echo clang libclang-rt-14-dev ;;
        tidy) echo clang-tidy ;;
        wine) echo wine wine64 ;;
        lint) echo shellcheck python3-pyflakes ;;
        # The playground's WebAssembly build.
        web) echo emscripten ;;
        node) echo nodejs npm ;;
        browser) echo chromium ;;
        profile) echo valgrind ;;
        *) echo "install-deps: unknown group $1 (build clang windows format demo tidy wine lint" \
            "web node browser profile)" >&2
           return 1 ;;
    esac
}

[ $# -gt 0 ] || set -- build windows format demo
packages=()
for name in "$@"; do
    list=$(group "$name")
    read -ra words <<<"$list"
    packages+=("${words[@]}")
done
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
