#!/usr/bin/env python3
"""Sorts the failed cases of a ctest JUnit file:  unstarted-tests.py <file>

Prints "unstarted <name> <seconds> <regex>" for a case whose program ended
within half a second without a line of output (Wine did not start it: the
watch of scripts/watch-case.py says so, with the exit code and what Wine
wrote), the regex matching that name alone for ctest -R, and "failed <name>"
for every other failed case.

The half second is the program's own time, as the watch measured it: the
case's time in the file also holds the start of the runner and the watch,
which on a loaded machine alone can take longer than that.
"""
import re
import sys
import xml.etree.ElementTree as ET

QUICK = 0.5
# The watch's line for a program that ended before printing anything, with
# the program's own time in it.
NOT_STARTED = "without a line of output"
WATCHED_TIME = re.compile(r"ended after ([0-9.]+) s with exit code -?[0-9]+ " + NOT_STARTED)

for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.get("status") not in ("fail", "failed"):
        continue
    name = case.get("name")
    seconds = float(case.get("time") or 0)
    output = "".join((node.text or "") for node in case.iter("system-out"))
    watched = WATCHED_TIME.search(output)
    if watched:
        seconds = float(watched.group(1))
    if seconds < QUICK and (not output.strip() or NOT_STARTED in output):
        pattern = "^" + re.sub(r"([][.*+?^$|(){}\\])", r"\\\1", name) + "$"
        print(f"unstarted {name} {seconds:.3f} {pattern}")
    else:
        print(f"failed {name}")
