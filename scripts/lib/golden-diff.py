#!/usr/bin/env python3
"""Says how a golden session's trace differs from its checked-in one, call by call, for
scripts/golden.sh.

    golden-diff.py check NAME GOLDEN TRACE
        The first differing call (its number, frame, routine and native, with the arguments and
        result before and now) and how many other calls differ; exits 1 when they differ.
    golden-diff.py accept NAME GOLDEN TRACE
        One line naming the calls an update accepts (by native: changed, added, removed), for
        the commit message; nothing when the traces are the same or there was no golden yet.
"""
import collections
import difflib
import json
import sys


def read(path):
    try:
        with open(path, encoding="utf-8") as file:
            return [line.rstrip("\n") for line in file if line.strip()]
    except FileNotFoundError:
        return None


def call(text):
    try:
        value = json.loads(text)
    except json.JSONDecodeError:
        return {"name": text}
    return value if isinstance(value, dict) else {"name": text}


def describe(value):
    args = json.dumps(value.get("args", []), separators=(",", ":"))
    result = json.dumps(value.get("result"), separators=(",", ":"))
    return f"{value.get('name', '?')}{args} -> {result}"


def blocks(golden, trace):
    """The differing stretches, as difflib's opcodes other than 'equal'."""
    matcher = difflib.SequenceMatcher(None, golden, trace, autojunk=False)
    return [op for op in matcher.get_opcodes() if op[0] != "equal"]


def check(name, golden_path, trace_path):
    golden, trace = read(golden_path), read(trace_path)
    if golden == trace:
        return 0
    first = next((i for i, (g, t) in enumerate(zip(golden, trace)) if g != t),
                 min(len(golden), len(trace)))
    was = call(golden[first]) if first < len(golden) else None
    now = call(trace[first]) if first < len(trace) else None
    where = was or now
    print(f"golden: {name}: call {first + 1} differs from {golden_path}: frame "
          f"{where.get('frame', '?')}, routine {where.get('routine', '?')}, "
          f"{where.get('name', '?')}", file=sys.stderr)
    print(f"  before: {describe(was) if was else '(the end of the trace)'}", file=sys.stderr)
    print(f"  now:    {describe(now) if now else '(the end of the trace)'}", file=sys.stderr)
    if was and now and was.get("name") != now.get("name"):
        print("  (a different native in its place: a call added or removed here)",
              file=sys.stderr)
    differing = sum(max(i2 - i1, j2 - j1) for _, i1, i2, j1, j2 in blocks(golden, trace))
    rest = max(differing - 1, 0)
    print(f"  and {rest} more call{'s differ' if rest != 1 else ' differs'} "
          f"({len(golden)} calls recorded, {len(trace)} now)", file=sys.stderr)
    return 1


def accept(name, golden_path, trace_path):
    golden, trace = read(golden_path), read(trace_path)
    if golden is None or golden == trace:
        return 0
    counts = collections.OrderedDict()

    def count(native, how, n=1):
        counts.setdefault(native, collections.Counter())[how] += n

    for op, i1, i2, j1, j2 in blocks(golden, trace):
        before = [call(line).get("name", "?") for line in golden[i1:i2]]
        after = [call(line).get("name", "?") for line in trace[j1:j2]]
        paired = min(len(before), len(after)) if op == "replace" else 0
        for b, a in zip(before[:paired], after[:paired]):
            if b == a:
                count(b, "changed")
            else:
                count(b, "removed")
                count(a, "added")
        for b in before[paired:]:
            count(b, "removed")
        for a in after[paired:]:
            count(a, "added")
    parts = []
    for native, how in counts.items():
        parts.append(native + " (" + ", ".join(f"{n} {h}" for h, n in how.items()) + ")")
    print(f"{name}: " + "; ".join(parts))
    return 0


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("check", "accept"):
        sys.exit(__doc__)
    command, name, golden, trace = sys.argv[1:]
    return (check if command == "check" else accept)(name, golden, trace)


if __name__ == "__main__":
    sys.exit(main())
