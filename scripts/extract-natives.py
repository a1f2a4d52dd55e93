#!/usr/bin/env python3
"""Copies the public native database's rows for exactly the natives of
src/platform/NativeList.h (and of standin/host/StandinNativeList.h, the ones the stand-in
answers beyond the plug-in's) into standin/host/NativeDatabase.inc, which the stand-in checks
every call against. The stand-in never reads the database itself: the rows it needs are
checked in, so a wrong row in NativeList.h cannot also be the rule it is checked by.

    scripts/extract-natives.py            write the rows file
    scripts/extract-natives.py --check    fail when the rows file is not what would be
                                          written now (skipped, loudly, without the database)

The database defaults to ../shared/natives/rdr3-natives.json beside the repository, or
ADDON_NATIVES_DATABASE, or --database FILE.
"""

import argparse
import difflib
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIST = os.path.join(ROOT, "src", "platform", "NativeList.h")
# The natives the stand-in answers beyond the plug-in's: their rows are checked the same way.
STANDIN_LIST = os.path.join(ROOT, "standin", "host", "StandinNativeList.h")
OUTPUT = os.path.join(ROOT, "standin", "host", "NativeDatabase.inc")
DEFAULT_DATABASE = os.path.join(os.path.dirname(ROOT), "shared", "natives", "rdr3-natives.json")

ROW = re.compile(r"ADDON_NATIVE\(\s*(\w+)\s*,\s*(0x[0-9A-Fa-f]{1,16})\s*,")


def listed_natives(text):
    """(name, hash) of every row, in the list's order; rows commented out do not count."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return [(name, int(value, 16)) for name, value in ROW.findall(text)]


def c_string(text):
    if any(ord(c) < 0x20 or ord(c) > 0x7E for c in text):
        raise ValueError("unexpected character in %r" % text)
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def render(natives, database):
    by_hash = {}
    for space, rows in database.items():
        for key, row in rows.items():
            by_hash[int(key, 16)] = row
    lines = [
        "// The public native database's rows for the natives of src/platform/NativeList.h and",
        "// standin/host/StandinNativeList.h:",
        "// {hash, name, return type, {{parameter type, parameter name}, ...}}.",
        "// Written by scripts/extract-natives.py; run it again rather than editing this file.",
        "// clang-format off",
    ]
    missing = []
    for name, value in natives:
        row = by_hash.get(value)
        if row is None:
            missing.append("%s (0x%016X)" % (name, value))
            continue
        parameters = ", ".join(
            "{%s, %s}" % (c_string(p["type"]), c_string(p["name"])) for p in row["params"])
        lines.append("{0x%016X, %s, %s, {%s}}," % (value, c_string(row["name"]),
                                                    c_string(row["return_type"]), parameters))
    lines.append("// clang-format on")
    if missing:
        raise LookupError("not in the native database: " + ", ".join(missing))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the checked-in rows instead of writing them")
    parser.add_argument("--database",
                        default=os.environ.get("ADDON_NATIVES_DATABASE", DEFAULT_DATABASE))
    parser.add_argument("--list", default=LIST, help=argparse.SUPPRESS)
    parser.add_argument("--output", default=OUTPUT, help=argparse.SUPPRESS)
    args = parser.parse_args()

    if not os.path.exists(args.database):
        message = "no native database at %s" % args.database
        if args.check:
            print("extract-natives: SKIPPED the currency check of %s: %s" %
                  (os.path.relpath(args.output, ROOT), message), file=sys.stderr)
            return 0
        print("extract-natives: " + message, file=sys.stderr)
        return 2

    natives = []
    for listed in (args.list, STANDIN_LIST):
        with open(listed, encoding="utf-8") as f:
            natives += listed_natives(f.read())
    with open(args.database, encoding="utf-8") as f:
        database = json.load(f)
    try:
        wanted = render(natives, database)
    except (LookupError, ValueError) as error:
        print("extract-natives: %s" % error, file=sys.stderr)
        return 1

    if args.check:
        try:
            with open(args.output, encoding="utf-8") as f:
                present = f.read()
        except FileNotFoundError:
            present = ""
        if present != wanted:
            sys.stderr.writelines(difflib.unified_diff(
                present.splitlines(True), wanted.splitlines(True),
                "checked in", "from NativeList.h and the database"))
            print("extract-natives: %s is out of date: run scripts/extract-natives.py" %
                  os.path.relpath(args.output, ROOT), file=sys.stderr)
            return 1
        print("extract-natives: %s matches NativeList.h and the database (%d natives)" %
              (os.path.relpath(args.output, ROOT), len(natives)))
        return 0

    with open(args.output, "w", encoding="utf-8") as f:
        f.write(wanted)
    print("extract-natives: wrote %d natives to %s" %
          (len(natives), os.path.relpath(args.output, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
