#!/usr/bin/env python3
"""The sorting of failed cases for the one rerun:  unstarted_cases_test.py <unstarted-tests.py>

Prepared JUnit files as ctest writes them: only a program that ended within
half a second of its own time without a line of output counts as not
started, however long the case took with its runner around it.
"""
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

script = sys.argv[1]
WATCH = ("watch-case: common_worker_thread_test ended after {:.2f} s with exit code 1 without a line of output "
         "(Wine did not start it, or it ended before its first line)\nwatch-case: what Wine said: nothing\n")

# name, status, the case's time in the file, its output, the verdict expected
CASES = [
    ("Slow.RunnerStartedLateProgramNever", "fail", 1.08, WATCH.format(0.07), "unstarted"),
    ("Quick.NoOutputAtAll", "fail", 0.20, "", "unstarted"),
    ("Slow.ProgramEndedLateWithoutOutput", "fail", 0.95, WATCH.format(0.90), "failed"),
    ("Quick.AssertionFailed", "fail", 0.10, "x.cpp:3: Failure\nExpected: true\n", "failed"),
    ("Slow.NoOutputAndNoWatchLine", "fail", 2.00, "", "failed"),
    ("Any.Passed", "run", 0.05, "", None),
]

cases = "".join(
    f'<testcase name="{name}" classname="{name}" time="{time}" status="{status}">'
    f"<system-out>{escape(output)}</system-out></testcase>" for name, status, time, output, _ in CASES)
with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "results.xml")
    with open(path, "w") as f:
        f.write(f'<?xml version="1.0" encoding="UTF-8"?><testsuite tests="{len(CASES)}">{cases}</testsuite>')
    lines = subprocess.run([sys.executable, script, path], check=True, capture_output=True, text=True).stdout
verdicts = {line.split()[1]: line.split()[0] for line in lines.splitlines()}

failures = [f"{name}: {verdicts.get(name)} where {expected} was expected"
            for name, _, _, _, expected in CASES if verdicts.get(name) != expected]
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
