#!/usr/bin/env python3
"""Sorts the failed cases of a ctest JUnit file:  unstarted-tests.py <file>

Prints "unstarted <name> <seconds> <regex>" for a case whose program ended
within half a second without a line of output (Wine did not start it: the
watch of scripts/watch-case.py says so, with the exit code and what Wine
wrote), the regex matching that name alone for ctest -R, and "failed <name>"
for every other failed case.
"""
import re
import sys
import xml.etree.ElementTree as ET

QUICK = 0.5
# The watch's line for a program that ended before printing anything.
NOT_STARTED = "without a line of output"

for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.get("status") not in ("fail", "failed"):
        continue
    name = case.get("name")
    seconds = float(case.get("time") or 0)
    output = "".join((node.text or "") for node in case.iter("system-out"))
    if seconds < QUICK and (not output.strip() or NOT_STARTED in output):
        pattern = "^" + re.sub(r"([][.*+?^$|(){}\\])", r"\\\1", name) + "$"
        print(f"unstarted {name} {seconds:.3f} {pattern}")
    else:
        print(f"failed {name}")
