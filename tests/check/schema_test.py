#!/usr/bin/env python3
"""The JSON Schema against the example configuration and a set of broken ones, and the
schema and the checker agreeing on which vehicles are in error.

usage: schema_test.py ADDON_CHECK SCHEMA EXAMPLE_CONFIG
"""
import copy
import json
import os
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("SKIPPED: python3-jsonschema is not installed (scripts/install-deps.sh installs it)")
    sys.exit(77)

checker, schema_path, example_path = sys.argv[1:4]
with open(schema_path) as f:
    schema = json.load(f)
with open(example_path) as f:
    example = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)


def vehicle_of(path):
    """The vehicle an error's path is inside, or "" for the document and "Config"."""
    path = list(path)
    if len(path) >= 3 and path[0] == "Config" and path[1] == "Vehicles":
        return path[2]
    return ""


def schema_verdict(document):
    return {vehicle_of(error.absolute_path) for error in validator.iter_errors(document)}


def checker_verdict(document):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(document, f, indent=2)
        path = f.name
    try:
        run = subprocess.run([checker, path, "--json"], capture_output=True, text=True)
    finally:
        os.unlink(path)
    report = json.loads(run.stdout)
    # The schema knows kinds and the nine types; the checker's other warnings (duplicates,
    # misspellings, sound types, limits) are beyond what a schema says.
    return {f["vehicle"] for f in report["findings"]
            if f["severity"] == "error" or f["code"] == "type"}, run.returncode


def vehicles(document):
    return document["Config"]["Vehicles"]


def erase(name, key):
    return lambda d: vehicles(d)[name].pop(key)


def put(name, key, value):
    return lambda d: vehicles(d)[name].__setitem__(key, value)


def both(*edits):
    def apply(d):
        for edit in edits:
            edit(d)
    return apply


def set_in(name, key, index, member, value):
    def apply(d):
        element = vehicles(d)[name][key][index]
        if value is None:
            element.pop(member)
        else:
            element[member] = value
    return apply


def drop_alt_handling(d):
    d["Config"].pop("AltHandling")


BROKEN = [
    ("missing model", erase("Steam Roadster", "objectModel")),
    ("pose as text", put("Dawn Biplane", "propellerOffsets", "front")),
    ("point missing x", set_in("Steam Roadster", "frontWheelOffsets", 1, "x", None)),
    ("light missing rz", set_in("Chopper Velocipede", "brakelightOffsets", 0, "rz", None)),
    ("short door row", put("Twin Lifter", "doorattachOffsets", [0, 1, 2, 3])),
    ("short osprey door row", put("Kestrel Tiltrotor", "doorattachOffsets", [0, 1])),
    ("row number as text", lambda d: vehicles(d)["Harbour Launch"]["attachOffsets"].__setitem__(4, "4")),
    ("number beyond float", lambda d: vehicles(d)["Thunderhawk Jet"]["attachOffsets"].__setitem__(2, 1e39)),
    ("tuning as text", put("Iron Bastion", "topSpeed", "fast")),
    ("camera distance null", lambda d: vehicles(d)["Skyhopper"]["ThirdPersonCamDistances"].__setitem__(1, None)),
    ("optional list as object", put("Steam Roadster", "exhaustOffsets", {"x": 0})),
    ("weapon as number", put("Harbour Launch", "weaponType", 3)),
    ("cargobob rear rotor missing", erase("Twin Lifter", "rearbladeOffsets")),
    ("heli rear rotor as a point",
     lambda d: [vehicles(d)["Skyhopper"]["rearbladeOffsets"].pop(k) for k in ("rx", "ry", "rz")]),
    ("two vehicles", both(erase("Kestrel Tiltrotor", "leftbladeOffsets"), put("mud Buggy", "rearWheelModel", 1))),
    ("capital type", put("Steam Roadster", "type", "Car")),
    ("no type", erase("Harbour Launch", "type")),
    ("entry not an object", lambda d: vehicles(d).__setitem__("Odd", 5)),
    ("no alt handling", drop_alt_handling),
    ("alt handling as text", lambda d: d["Config"].__setitem__("AltHandling", "no")),
    ("no vehicles object", lambda d: d["Config"].__setitem__("Vehicles", [])),
]

HARMLESS = [
    ("example", lambda d: None),
    ("boolean where a number is read", put("Iron Bastion", "topSpeed", True)),
    ("key of another type", put("Steam Roadster", "propellerModel", "p_x")),
    ("no alt handling without ground vehicles",
     both(drop_alt_handling, *[lambda d, n=n: vehicles(d).pop(n) for n in
                               ("Steam Roadster", "mud Buggy", "Chopper Velocipede", "Iron Bastion")])),
    ("long row", lambda d: vehicles(d)["Thunderhawk Jet"]["attachOffsets"].append(9)),
]

failures = []
for name, edit in BROKEN + HARMLESS:
    document = copy.deepcopy(example)
    edit(document)
    by_schema = schema_verdict(document)
    by_checker, status = checker_verdict(document)
    broken = (name, edit) in BROKEN
    if broken and not by_schema:
        failures.append(f"{name}: the schema accepts it")
    if not broken and by_schema:
        failures.append(f"{name}: the schema rejects it for {sorted(by_schema)}")
    if by_schema != by_checker:
        failures.append(f"{name}: the schema finds {sorted(by_schema)} in error, "
                        f"the checker {sorted(by_checker)}")
    if broken and status != 1:
        failures.append(f"{name}: the checker exits {status}, not 1")

for failure in failures:
    print("FAIL:", failure)
print(f"{len(BROKEN) + len(HARMLESS)} configurations, {len(failures)} failures")
sys.exit(1 if failures else 0)
