#!/usr/bin/env bash
# The shipped plug-in may import only Windows system DLLs and export nothing.
set -euo pipefail
dll=${1:?usage: check-dll.sh AddonVehicles.asi}
objdump=x86_64-w64-mingw32-objdump
[ -f "$dll" ] || { echo "missing $dll" >&2; exit 1; }
imports=$($objdump -p "$dll" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
allowed='^(kernel32|user32|advapi32|msvcrt|api-ms-win-[a-z0-9-]+|ucrtbase|ole32)\.dll$'
status=0
for name in $imports; do
    if ! [[ $name =~ $allowed ]]; then
        echo "unexpected import: $name" >&2
        status=1
    fi
done
exports=$($objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -c '\[' || true)
if [ "$exports" -gt 1 ]; then
    echo "unexpected exports:" >&2
    $objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' >&2
    status=1
fi
echo "dll: $dll imports $(echo $imports | tr '\n' ' ')"
exit $status
