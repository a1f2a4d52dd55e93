#!/usr/bin/env bash
# The shipped plug-in may import only Windows system DLLs and the script host, from the host
# exactly the functions src/platform/windows/ScriptHookRDR2.def lists (by their decorated
# names), and export nothing.
set -euo pipefail
dll=${1:?usage: check-dll.sh AddonVehicles.asi}
def=$(dirname "$0")/../src/platform/windows/ScriptHookRDR2.def
objdump=x86_64-w64-mingw32-objdump
[ -f "$dll" ] || { echo "missing $dll" >&2; exit 1; }
table=$($objdump -p "$dll")
imports=$(sed -n 's/^[ \t]*DLL Name: //p' <<<"$table" | tr '[:upper:]' '[:lower:]' | sort -u)
host=scripthookrdr2.dll
allowed='^(kernel32|user32|advapi32|msvcrt|api-ms-win-[a-z0-9-]+|ucrtbase|ole32|scripthookrdr2)\.dll$'
status=0
for name in $imports; do
    if ! [[ $name =~ $allowed ]]; then
        echo "unexpected import: $name" >&2
        status=1
    fi
done
# The names under the host's "DLL Name" line, up to the blank line that ends its table.
imported=$(awk -v host="$host" '
    /^[ \t]*DLL Name: / { inside = (tolower($3) == host); next }
    inside && /^[ \t]*$/ { inside = 0 }
    inside && !/vma:/ { print $NF }' <<<"$table" | sort)
listed=$(sed -n 's/^\s*[A-Za-z0-9_]\+\s*==\s*"\([^"]*\)".*/\1/p' "$def" | sort)
if [ -z "$listed" ] || [ "$imported" != "$listed" ]; then
    echo "the names imported from ScriptHookRDR2.dll are not those $def lists:" >&2
    diff <(echo "$listed") <(echo "$imported") | sed -n 's/^< /  not imported: /p; s/^> /  not listed: /p' >&2
    status=1
fi
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$table" | grep -c '\[' || true)
if [ "$exports" -gt 1 ]; then
    echo "unexpected exports:" >&2
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$table" >&2
    status=1
fi
echo "dll: $dll imports $(echo "$imports" | tr '\n' ' ')and $(wc -l <<<"$imported") functions from the script host"
exit $status
