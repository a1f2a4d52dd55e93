#!/usr/bin/env python3
"""Compares what one session did on Windows (addon-runner.exe under Wine) with what it did on
Linux (addon-sim), line for line: the native call trace, the world log and the source voices'
timelines, each JSON Lines as the stand-in writes them on both platforms.

    scripts/compare-runs.py NAME KIND LINUX_FILE WINDOWS_FILE

KIND is trace, world or audio. Exits 1 at the first line that differs, naming it the way
scripts/golden.sh names a changed call (the Linux line is the expected one), and 0 with one
line of what matched.
"""
import json
import math
import sys

# Floats are compared within this much, absolute or relative to the larger of the two,
# whichever is looser. The plug-in and the stand-in compute in single precision, and the two
# C runtimes' maths (glibc's and MinGW-w64's sin, cos, atan2, pow, sqrt) may round the last
# bit differently; such a bit (2^-23, about 1.2e-7 relative) can then grow a little through
# frames of motion stepped from it. A thousand times that still tells apart any value the
# plug-in computes differently, reads from another slot or converts at another width. (So far
# the two builds agree to the bit on every session: the tolerance is there for a runtime or
# compiler that rounds one operation otherwise.)
ABSOLUTE_TOLERANCE = 1e-4
RELATIVE_TOLERANCE = 1e-4

# Where the platforms must differ, each with its reason: the one place such a difference
# is allowed. (KIND, what, reason); a line is left out of the comparison on both sides when
# `what` matches it. (What the two runs are given is made the same instead, by
# scripts/wine-parity.sh: the screen Wine reports, no game window, the session's clock. The
# host's own calls, such as the Win32 ones and XAudio2's engine and device, are in none of
# these files.)
PLATFORM_DIFFERENCES = [
    # A one-shot clip's voice is destroyed when the engine reports its buffer played out: the
    # stand-in's engine plays it in session time, Wine's real XAudio2 in real time, on a
    # null device, with its own period; when that is seen differs by a frame or more.
    ("audio", lambda line: line.get("event") == "destroy",
     "a voice's destruction follows the real engine's playback, in real time"),
]

KEYS = {
    "trace": ("frame", "routine", "hash", "name", "args", "result"),
    "world": None,  # every key
    "audio": ("voice", "event", "frame", "tick", "value", "buffer", "result"),
}


def close(a, b):
    if math.isnan(a) or math.isnan(b):
        return math.isnan(a) and math.isnan(b)
    return abs(a - b) <= max(ABSOLUTE_TOLERANCE, RELATIVE_TOLERANCE * max(abs(a), abs(b)))


def difference(expected, got, where=""):
    """The first place where `got` differs from `expected`, as text, or None."""
    if isinstance(expected, bool) or isinstance(got, bool):
        return None if expected is got else f"{where or 'value'}: {expected} against {got}"
    if isinstance(expected, int) and isinstance(got, int):
        return None if expected == got else f"{where or 'value'}: {expected} against {got}"
    if isinstance(expected, (int, float)) and isinstance(got, (int, float)):
        if isinstance(expected, int) != isinstance(got, int):
            return f"{where or 'value'}: {expected!r} against {got!r} (an integer and a float)"
        if close(float(expected), float(got)):
            return None
        return f"{where or 'value'}: {expected!r} against {got!r} (beyond the tolerance)"
    if isinstance(expected, list) and isinstance(got, list):
        if len(expected) != len(got):
            return f"{where or 'list'}: {len(expected)} items against {len(got)}"
        for index, (e, g) in enumerate(zip(expected, got)):
            found = difference(e, g, f"{where}[{index}]")
            if found:
                return found
        return None
    if isinstance(expected, dict) and isinstance(got, dict):
        if list(expected) != list(got):
            return f"{where or 'keys'}: keys {list(expected)} against {list(got)}"
        for key in expected:
            found = difference(expected[key], got[key], f"{where}.{key}" if where else key)
            if found:
                return found
        return None
    if type(expected) is not type(got):
        return f"{where or 'value'}: {expected!r} against {got!r}"
    if expected == got:
        return None
    if isinstance(expected, str) and max(len(expected), len(got)) > 60:
        # Where a long text (a menu line in its markup) parts, not the whole of it.
        at = next((i for i, (e, g) in enumerate(zip(expected, got)) if e != g),
                  min(len(expected), len(got)))
        return (f"{where or 'value'}: from character {at}, "
                f"{excerpt(expected, at)!r} against {excerpt(got, at)!r}")
    return f"{where or 'value'}: {expected!r} against {got!r}"


def excerpt(text, at, around=24):
    start = max(at - around, 0)
    return ("..." if start else "") + text[start:at + around] + (
        "..." if at + around < len(text) else "")


def read(path, kind):
    """The file's lines, each with its number, its text and its value (parsed only where it
    must be: to leave out the allowed differences, or once it differs as text), less the
    allowed differences."""
    filters = [what for k, what, _ in PLATFORM_DIFFERENCES if k == kind]
    lines = []
    with open(path, encoding="utf-8", newline=None) as file:
        for number, text in enumerate(file, 1):
            text = text.rstrip("\n")
            if not text:
                continue
            value = parse(path, number, text) if filters else None
            if value is not None and any(what(value) for what in filters):
                continue
            lines.append((number, text, value))
    return lines


def parse(path, number, text):
    try:
        return json.loads(text)
    except json.JSONDecodeError as error:
        sys.exit(f"compare-runs: {path}:{number}: not JSON: {error}")


def compare(name, kind, linux_path, windows_path):
    expected = read(linux_path, kind)
    got = read(windows_path, kind)
    keys = KEYS[kind]
    unit = {"trace": "call", "world": "frame", "audio": "voice event"}[kind]
    for index in range(max(len(expected), len(got))):
        if index >= len(got):
            number, text, _ = expected[index]
            print(f"wine-parity: {name}: {unit} {index + 1} (Linux line {number}) is missing "
                  f"from the Windows {kind} ({windows_path})", file=sys.stderr)
            print(f"  expected: {text}", file=sys.stderr)
            print("  got:      (the end)", file=sys.stderr)
            return False
        if index >= len(expected):
            number, text, _ = got[index]
            print(f"wine-parity: {name}: {unit} {index + 1} (Windows line {number}) is not in "
                  f"the Linux {kind} ({linux_path})", file=sys.stderr)
            print("  expected: (the end)", file=sys.stderr)
            print(f"  got:      {text}", file=sys.stderr)
            return False
        e_number, e_text, e_value = expected[index]
        g_number, g_text, g_value = got[index]
        if e_text == g_text:
            continue  # nearly every line: the same text is the same values
        if e_value is None:
            e_value = parse(linux_path, e_number, e_text)
        if g_value is None:
            g_value = parse(windows_path, g_number, g_text)
        if keys is not None:
            e_value = {key: e_value.get(key) for key in keys}
            g_value = {key: g_value.get(key) for key in keys}
        found = difference(e_value, g_value)
        if found:
            print(f"wine-parity: {name}: {unit} {index + 1} differs from the Linux {kind} "
                  f"(Linux line {e_number}, Windows line {g_number}): {found}", file=sys.stderr)
            print(f"  expected: {e_text}", file=sys.stderr)
            print(f"  got:      {g_text}", file=sys.stderr)
            return False
    print(f"wine-parity: {name}: {len(expected)} {unit}s as on Linux ({kind})")
    return True


def main():
    if len(sys.argv) != 5 or sys.argv[2] not in KEYS:
        sys.exit(__doc__)
    name, kind, linux_path, windows_path = sys.argv[1:]
    return 0 if compare(name, kind, linux_path, windows_path) else 1


if __name__ == "__main__":
    sys.exit(main())
