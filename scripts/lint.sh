#!/usr/bin/env bash
# Lints every shell script with shellcheck (following the libraries each one sources) and every
# Python script with pyflakes: any finding fails. A script is one by its name (.sh, .py) or by
# its first line (.ci/run has no extension); files git ignores (build/, node_modules/) are not
# ours. pyflakes is Debian's (python3-pyflakes), run by Debian's python3: another python3
# earlier on the path may not have it.
#   scripts/lint.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh lint
shell=()
python=()
while IFS= read -r file; do
    [ -f "$file" ] || continue  # deleted, not yet committed
    case ${file##*/} in
        *.sh) shell+=("$file") ;;
        *.py) python+=("$file") ;;
        *.*) ;;  # another kind of file, by its name
        *)
            read -r first <"$file" || true
            if [[ $first =~ ^#!.*(bash|/sh)( |$) ]]; then
                shell+=("$file")
            elif [[ $first =~ ^#!.*python ]]; then
                python+=("$file")
            fi
            ;;
    esac
done < <(git ls-files --cached --others --exclude-standard | LC_ALL=C sort)

status=0
shellcheck --external-sources "${shell[@]}" || status=1
/usr/bin/python3 -m pyflakes "${python[@]}" || status=1
if [ $status -ne 0 ]; then
    echo "lint: findings above" >&2
    exit 1
fi
echo "lint: ${#shell[@]} shell scripts and ${#python[@]} Python scripts clean"
