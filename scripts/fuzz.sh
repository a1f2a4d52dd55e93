#!/usr/bin/env bash
# Runs one libFuzzer target for as long as asked:
#     scripts/fuzz.sh config 600      (targets: config, wav)
# It starts from the checked-in seeds (tests/fuzz/corpus/TARGET) and keeps what it learns in
# build/linux-fuzz/corpus/TARGET. A finding stops the run and is written to
# build/linux-fuzz/findings/; once mended, copy it into tests/fuzz/corpus/TARGET, where every
# later run (./test.sh's brief one too) plays it first, as a regression case.
# --built: the linux-fuzz preset is built already (./test.sh runs both targets side by side,
# and two builds in one folder at once would trip over each other).
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/fuzz.sh TARGET SECONDS [--built]"
target=${1:?$usage}
seconds=${2:?$usage}
case "$target" in
    config | wav) ;;
    *) echo "fuzz: unknown target $target (config, wav)" >&2; exit 2 ;;
esac

if [ "${3:-}" != "--built" ]; then
    scripts/install-deps.sh clang
    cmake --preset linux-fuzz >/dev/null
    cmake --build --preset linux-fuzz --target "${target}_fuzz"
fi

work=build/linux-fuzz/corpus/$target
findings=build/linux-fuzz/findings
mkdir -p "$work" "$findings"
# The checked-in seeds first, then what earlier runs added; new inputs go to the first.
# -close_fd_mask=2: the readers' one-line reports of bad input would drown the progress.
"build/linux-fuzz/tests/fuzz/${target}_fuzz" "$work" "tests/fuzz/corpus/$target" \
    -dict="tests/fuzz/$target.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$target-" -close_fd_mask=2 -print_final_stats=1
