#!/usr/bin/env python3
"""Reads tests/mutants.json for scripts/mutate.sh.

    mutants.py list TABLE [NAME...]    one line a row: name, suites (comma-joined), filter, file
    mutants.py apply TABLE NAME FILE   puts the row's slip into FILE (its text must occur once)
    mutants.py sees TABLE NAME         what a player or author would see of the slip
"""
import json
import sys

SUITES = {"session", "unit", "standin", "page"}
KEYS = {"name", "file", "from", "to", "sees", "suites", "filter"}


def rows(path):
    with open(path, encoding="utf-8") as file:
        table = json.load(file)
    names = set()
    for index, row in enumerate(table["mutants"]):
        where = f"{path}: mutants[{index}]"
        missing = {"name", "file", "from", "to", "sees", "suites"} - set(row)
        if missing:
            sys.exit(f"{where}: no {', '.join(sorted(missing))}")
        if set(row) - KEYS:
            sys.exit(f"{where}: unknown key {', '.join(sorted(set(row) - KEYS))}")
        if row["name"] in names or " " in row["name"]:
            sys.exit(f"{where}: name \"{row['name']}\" is taken or has a space")
        if not row["suites"] or set(row["suites"]) - SUITES:
            sys.exit(f"{where} ({row['name']}): suites must be some of {sorted(SUITES)}")
        if row["from"] == row["to"]:
            sys.exit(f"{where} ({row['name']}): the replacement is the text itself")
        names.add(row["name"])
    return table["mutants"]


def find(path, name):
    for row in rows(path):
        if row["name"] == name:
            return row
    sys.exit(f"{path}: no row named {name}")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    command, path = sys.argv[1], sys.argv[2]
    if command == "list":
        wanted = set(sys.argv[3:])
        table = rows(path)
        unknown = wanted - {row["name"] for row in table}
        if unknown:
            sys.exit(f"{path}: no row named {', '.join(sorted(unknown))}")
        for row in table:
            if not wanted or row["name"] in wanted:
                print(row["name"], ",".join(row["suites"]), row.get("filter", "-"), row["file"])
    elif command == "apply" and len(sys.argv) == 5:
        row = find(path, sys.argv[3])
        target = sys.argv[4]
        with open(target, encoding="utf-8") as file:
            text = file.read()
        count = text.count(row["from"])
        if count != 1:
            print(f"mutate: {row['name']}: its text is in {row['file']} {count} times, not once",
                  file=sys.stderr)
            return 1
        with open(target, "w", encoding="utf-8") as file:
            file.write(text.replace(row["from"], row["to"]))
    elif command == "sees" and len(sys.argv) == 4:
        print(find(path, sys.argv[3])["sees"])
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main())
