#!/usr/bin/env bash
# clang-tidy over the plug-in's sources (src/), with the checks of .clang-tidy: any finding
# fails. The compile commands come from a configure-only clang build in build/tidy.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh clang clang-tidy
# Each file as it stands, without a precompiled header (none is built here) or a unity file.
cmake -S . -B build/tidy -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DADDON_BUILD_TESTS=OFF -DADDON_PCH=OFF -DADDON_UNITY=OFF >/dev/null
# run-clang-tidy exits non-zero on a finding; -quiet keeps a clean run to its summary.
if ! run-clang-tidy -quiet -p build/tidy -j "$(nproc)" '/src/' >build/tidy/findings.txt 2>&1; then
    grep -E "(error|warning):" build/tidy/findings.txt | sort -u >&2 || cat build/tidy/findings.txt >&2
    echo "tidy: findings above (build/tidy/findings.txt)" >&2
    exit 1
fi
echo "tidy: src/ clean"
