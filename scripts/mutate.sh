#!/usr/bin/env bash
# Long run, outside the default tests: plays each realistic slip of tests/mutants.json (a file,
# the exact text, its replacement, what a player or author would see) one at a time in a
# scratch copy of the tree (build/mutate/tree, its own sanitizer build beside it), against the
# suites the row names, and prints the slips no test caught. A slip caught stays in the table,
# so that it stays caught.
#   scripts/mutate.sh [--quick] [--page-build DIR] [NAME...]
# NAME...: only those rows (all by default). --quick runs each row's `filter` of the suites
# (the tests meant to catch it: a GoogleTest filter, or the parts of the page's browser test)
# rather than the whole suites. Page rows ("page" suite) are played
# against the playground's browser test, the page made from the mutated page code and the
# module of the web build already made (scripts/build-web.sh); --page-build names the Linux
# build whose addon-sim plays the page's session (default build/linux-asan).
# Exits 1 when a slip survives, its text is no longer in its file, or the unmutated copy fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
quick=0
page_build=build/linux-asan
names=()
while [ $# -gt 0 ]; do
    case $1 in
        --quick) quick=1 ;;
        --page-build) page_build=$2; shift ;;
        -*) echo "mutate: unknown option $1" >&2; exit 2 ;;
        *) names+=("$1") ;;
    esac
    shift
done

table=tests/mutants.json
# Another folder (MUTATE_WORK) lets two runs go side by side, say the page's rows beside the
# others.
work=${MUTATE_WORK:-build/mutate}
tree=$work/tree
mkdir -p "$tree"
# The tracked and new files as they stand now, with their times, so that the copy's build
# makes again only what changed since the last run.
git ls-files -z -co --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$tree"
if [ -d tools/viewer/node_modules ] && [ ! -e "$tree/tools/viewer/node_modules" ]; then
    ln -s "$root/tools/viewer/node_modules" "$tree/tools/viewer/node_modules"
fi

# The rows to play, one a line: name, suites, filter (or -), file.
rows=$(python3 scripts/lib/mutants.py list "$table" "${names[@]}")
[ -n "$rows" ] || { echo "mutate: no row of $table matches ${names[*]}" >&2; exit 2; }
# A file a past run mutated was put back with a new time, which the copy above set back to its
# older one: older than what the build made from the mutant, so the build would keep that.
# Every file the table names is made again once.
python3 scripts/lib/mutants.py list "$table" | while read -r _ _ _ file; do
    touch "$tree/$file"
done

build=$tree/build/linux-asan
declare -A binary=([session]=tests/session_tests [unit]=tests/unit_tests [standin]=tests/standin_tests)
needs_native=no
needs_page=no
while read -r _ suites _ _; do
    for suite in ${suites//,/ }; do
        if [ "$suite" = page ]; then needs_page=yes; else needs_native=yes; fi
    done
done <<<"$rows"

log=$work/logs
rm -rf "$log"
mkdir -p "$log"

# Builds what the suites run: the session suite loads the plug-in's library, the unit suite
# links the plug-in's code, the stand-in suite both.
build_native() {
    local out=$1 targets=() suite
    shift
    for suite in "$@"; do
        case $suite in
            session) targets+=(AddonVehicles session_tests) ;;
            unit) targets+=(unit_tests) ;;
            standin) targets+=(AddonVehicles standin_tests) ;;
        esac
    done
    cmake --build "$build" --target "${targets[@]}" >"$out" 2>&1
}

# Runs one suite of the copy; 0 when every test passed.
run_suite() {
    local suite=$1 filter=$2 out=$3 args=()
    if [ "$quick" -eq 1 ] && [ "$filter" != - ]; then
        args=(--gtest_filter="$filter")
    fi
    if [ "$suite" = page ]; then
        run_page "$out" "${args[@]/--gtest_filter=/--only=}"
        return
    fi
    (cd "$build" && timeout 1200 "./${binary[$suite]}" "${args[@]}" --gtest_brief=1) >"$out" 2>&1
}

page_dir=$work/page
# The page made from the copy's page code and the web build's module, played by its browser
# test (with --only=PARTS under --quick: the parts the row names).
run_page() {
    local out=$1 only=()
    if [ $# -gt 1 ]; then
        only=(--only "${2#--only=}")
    fi
    node "$tree/tools/playground/make-playground.mjs" "$module" "$page_dir/playground.html" >"$out" 2>&1 &&
        (cd "$tree" && timeout 1200 node tools/playground/test-playground.mjs \
            "$root/$page_dir/playground.html" --session "$root/$page_session_script" \
            --world "$root/$page_world" "${only[@]}") >>"$out" 2>&1
}

if [ $needs_native = yes ]; then
    if [ ! -f "$build/build.ninja" ]; then
        echo "mutate: configuring the copy's sanitizer build ($build)"
        (cd "$tree" && cmake --preset linux-asan >"$root/$log/configure.log" 2>&1)
    fi
    echo "mutate: building the unmutated copy"
    build_native "$log/build-unmutated.log" session unit standin || {
        tail -20 "$log/build-unmutated.log" >&2
        echo "mutate: the unmutated copy does not build" >&2
        exit 1
    }
fi
if [ $needs_page = yes ]; then
    module=$root/build/web/tools/playground/playground-module.js
    [ -f "$module" ] || { echo "mutate: no $module (scripts/build-web.sh makes it)" >&2; exit 1; }
    # shellcheck source=scripts/lib/page-session.sh
    source scripts/lib/page-session.sh
    page_session "$page_build"
    mkdir -p "$page_dir"
fi

# The unmutated copy must pass what each row runs, or every slip would look caught.
declare -A baseline=()
while read -r name suites filter _; do
    for suite in ${suites//,/ }; do
        key=$suite/$([ "$quick" -eq 1 ] && echo "$filter" || echo all)
        [ -z "${baseline[$key]:-}" ] || continue
        if run_suite "$suite" "$filter" "$log/unmutated-$suite-$name.log"; then
            baseline[$key]=ok
        else
            echo "mutate: the unmutated copy fails $suite (for $name); see $log/unmutated-$suite-$name.log" >&2
            exit 1
        fi
    done
done <<<"$rows"

survivors=()
stale=()
caught=0
while read -r name suites filter file; do
    original=$work/original
    cp "$tree/$file" "$original"
    if ! python3 scripts/lib/mutants.py apply "$table" "$name" "$tree/$file"; then
        stale+=("$name")
        continue
    fi
    verdict=survived
    natives=no
    for suite in ${suites//,/ }; do
        [ "$suite" = page ] || natives=yes
    done
    IFS=, read -ra suite_list <<<"$suites"
    if [ $natives = yes ] && ! build_native "$log/$name-build.log" "${suite_list[@]}"; then
        verdict="does not build"
    else
        for suite in ${suites//,/ }; do
            if ! run_suite "$suite" "$filter" "$log/$name-$suite.log"; then
                verdict="caught by $suite"
                break
            fi
        done
    fi
    # Put back with a new time, so that the next build makes it again.
    cp "$original" "$tree/$file"
    touch "$tree/$file"
    case $verdict in
        caught*) caught=$((caught + 1)) ;;
        survived) survivors+=("$name") ;;
        *) stale+=("$name") ;;
    esac
    echo "mutate: $name ($file): $verdict"
done <<<"$rows"

total=$(wc -l <<<"$rows")
echo "mutate: $caught of $total caught, ${#survivors[@]} survived, ${#stale[@]} could not be played"
for name in "${survivors[@]}"; do
    echo "mutate: SURVIVED $name: $(python3 scripts/lib/mutants.py sees "$table" "$name")"
done
for name in "${stale[@]}"; do
    echo "mutate: NOT PLAYED $name: its text is not in its file once, or it does not build (see $log/)"
done
[ ${#survivors[@]} -eq 0 ] && [ ${#stale[@]} -eq 0 ]
