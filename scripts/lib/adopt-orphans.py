#!/usr/bin/env python3
"""Runs a command as a child subreaper: a process it starts that outlives its own parent is
adopted by the command and reaped by it, not by init, so that process's CPU time is counted in
the command's own. Chromium's renderer, GPU and utility processes end that way, and the phase
table would otherwise miss most of a browser test's cost.

    scripts/lib/adopt-orphans.py COMMAND [ARGUMENT...]
"""
import ctypes
import os
import sys

PR_SET_CHILD_SUBREAPER = 36

if len(sys.argv) < 2:
    sys.exit(__doc__)
# The attribute stays through exec, so the command itself is the subreaper.
if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
    print("adopt-orphans: prctl: " + os.strerror(ctypes.get_errno()), file=sys.stderr)
os.execvp(sys.argv[1], sys.argv[1:])
