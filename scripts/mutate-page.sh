#!/usr/bin/env bash
# Long run, outside the default tests: mutation testing of the playground page's code by
# Stryker (npm, pinned in tools/mutation), its command runner playing the page's browser test
# (tools/playground/test-playground.mjs) once per mutant, on a page made from the mutated
# code and the web build's module already made (scripts/build-web.sh). In a scratch copy of
# the tree (build/mutate/page-tree), mutated in place there; the report is
# build/mutate/page-report.json and the score is printed at the end. Another folder
# (MUTATE_PAGE_WORK, default build/mutate) lets two runs go side by side.
#   scripts/mutate-page.sh [LINUX_BUILD]      (default build/linux-asan; its addon-sim plays
#                                              the page's session)
# A run over the whole page would take each of its hundreds of mutants through a browser test
# of minutes, so the run mutates the page's input, key table and saving code alone, piece by
# piece, each found by its name: `keys` the key table's words per kind (whatKeyDoes) and the
# table chosen by where the world seats the player (seatKind), `pad` the pad's buttons
# (PAD_BUTTONS), `mark` the save mark (updateEditButtons), `save` Save's download (from the
# link made to the end of save), `turn` the handle's turn (the turning branch of dragChanges).
# MUTATE_PAGE_PIECES chooses some (all five by default) and MUTATE_PAGE_PARTS the parts of the
# browser test played per mutant (by default the parts made to read the pieces chosen: `keys`,
# `pad`, `save` for the mark and the download, `turn`).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
linux=${1:-build/linux-asan}

scripts/install-viewer-deps.sh --browser
if [ ! -f tools/mutation/node_modules/.package-lock.json ] ||
    [ tools/mutation/package-lock.json -nt tools/mutation/node_modules/.package-lock.json ]; then
    (cd tools/mutation && npm ci --no-audit --no-fund --loglevel=error)
fi
module=$root/build/web/tools/playground/playground-module.js
[ -f "$module" ] || { echo "mutate-page: no $module (scripts/build-web.sh makes it)" >&2; exit 1; }
# shellcheck source=scripts/lib/page-session.sh
source scripts/lib/page-session.sh
page_session "$linux"

work=${MUTATE_PAGE_WORK:-build/mutate}
tree=$work/page-tree
rm -rf "$tree"
mkdir -p "$tree"
git ls-files -z -co --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$tree"
for modules in tools/viewer/node_modules tools/mutation/node_modules; do
    ln -s "$root/$modules" "$tree/$modules"
done

# The mutated ranges, in the page's module that holds each piece, from the line it starts on
# (the first pattern) to the line it ends on (the second, from there on).
range() {
    local page=tools/playground/page/$1 start end
    start=$(grep -n -m1 -E "$2" "$page" | cut -d: -f1)
    [ -n "$start" ] || { echo "mutate-page: no \"$2\" in $page" >&2; exit 1; }
    end=$(tail -n +"$start" "$page" | grep -n -m1 -E "$3" | cut -d: -f1)
    [ -n "$end" ] || { echo "mutate-page: no end \"$3\" after \"$2\" in $page" >&2; exit 1; }
    echo "\"$page:$start-$((start + end - 1))\""
}
mutate=()
read_by=()
for piece in ${MUTATE_PAGE_PIECES:-keys pad mark save turn}; do
    case $piece in
        keys) mutate+=("$(range keys-table.js '^export function whatKeyDoes' '^\}')" "$(range keys-table.js '^export function seatKind' '^\}')") read_by+=(keys) ;;
        pad) mutate+=("$(range input.js '^const PAD_BUTTONS' '^\];')") read_by+=(pad) ;;
        mark) mutate+=("$(range workshop/edits.js '^export function updateEditButtons' '^\}')") read_by+=(save) ;;
        save) mutate+=("$(range workshop/save.js 'const link = document.createElement' '^\}')") read_by+=(save) ;;
        turn) mutate+=("$(range workshop/selection.js 'const turn = drag.quaternion' '^    \}')") read_by+=(turn) ;;
        *) echo "mutate-page: no piece \"$piece\" (keys, pad, mark, save, turn)" >&2; exit 2 ;;
    esac
done
mutate_list=$(IFS=,; echo "${mutate[*]}")
parts=${MUTATE_PAGE_PARTS:-$(printf '%s\n' "${read_by[@]}" | sort -u | paste -sd,)}
echo "mutate-page: mutating ${mutate_list//\"/}; each mutant plays the parts $parts"

cat >"$tree/page-mutant-test.sh" <<EOF
#!/usr/bin/env bash
# One mutant's run (Stryker names it in the environment): the page made from the copy's code.
set -eu
out=\$(mktemp -d)
trap 'rm -rf "\$out"' EXIT
node tools/playground/make-playground.mjs "$module" "\$out/playground.html" >/dev/null
rc=0
node tools/playground/test-playground.mjs "\$out/playground.html" --only "$parts" \\
    --session "$root/$page_session_script" --world "$root/$page_world" >"\$out/test.log" 2>&1 || rc=\$?
cat "\$out/test.log"
# Each mutant's outcome as it comes (Stryker's own report is written at the end of the run).
if [ -n "\${__STRYKER_ACTIVE_MUTANT__:-}" ]; then
    if [ \$rc -eq 0 ]; then outcome=survived; else outcome="killed: \$(grep -m1 'FAILED' "\$out/test.log" | cut -c1-240)"; fi
    echo "mutant \$__STRYKER_ACTIVE_MUTANT__ \$outcome" >>"$root/$work/page-mutants.log"
fi
exit \$rc
EOF
cat >"$tree/stryker.config.json" <<EOF
{
  "testRunner": "command",
  "commandRunner": {"command": "bash page-mutant-test.sh"},
  "mutate": [$mutate_list],
  "inPlace": true,
  "coverageAnalysis": "off",
  "disableTypeChecks": false,
  "concurrency": 1,
  "timeoutMS": 900000,
  "reporters": ["clear-text", "json"],
  "jsonReporter": {"fileName": "$root/$work/page-report.json"},
  "thresholds": {"high": 100, "low": 100, "break": null}
}
EOF
rm -f "$work/page-mutants.log"
cd "$tree"
node tools/mutation/node_modules/@stryker-mutator/core/bin/stryker.js run stryker.config.json
