#!/usr/bin/env python3
"""The case watch's table of time limits:  case_limits_test.py <watch-case.py>

Prepared tables (comments, the "*" line, malformed lines) and the project's
own table are read as the watch reads them, with programs named as the Wine
and the native runners hand them over.
"""
import importlib.util
import os
import subprocess
import sys
import tempfile

script = sys.argv[1]
spec = importlib.util.spec_from_file_location("watch_case", script)
watch = importlib.util.module_from_spec(spec)
spec.loader.exec_module(watch)

failures = []
folder = tempfile.TemporaryDirectory()


def check(ok, text):
    if not ok:
        failures.append(text)


def table(text):
    path = os.path.join(folder.name, f"limits{len(os.listdir(folder.name))}.txt")
    with open(path, "w") as f:
        f.write(text)
    return path


def raises(function):
    try:
        function()
    except ValueError:
        return True
    return False


# Names as the runners pass them: a Windows path from the Wine runner (any
# case of .exe), a host path from the native one.
for path, name in [("P:\\engine_schedule_stop_test.exe", "engine_schedule_stop_test"),
                   ("P:\\tools\\Probe.EXE", "Probe"),
                   ("/build/native/tests/mac/mac_alert_test", "mac_alert_test"),
                   ("plain_test", "plain_test")]:
    check(watch.program_name(path) == name, f"{path} is named {watch.program_name(path)!r}, not {name!r}")

limits = watch.read_limits(table("# a comment\n\n* 60\nslow_test 120\n  # indented comment\nquick_test 7.5\n"))
check(limits == {"*": 60, "slow_test": 120, "quick_test": 7.5}, f"read {limits}")
check(watch.limit_of(limits, "slow_test") == 120, "a listed program has its own limit")
check(watch.limit_of(limits, "other_test") == 60, "any other program has the \"*\" limit")
check(raises(lambda: watch.limit_of({"slow_test": 120}, "other_test")), "without a \"*\" line another program has none")

for line in ["lonely_test", "slow_test soon", "slow_test 0", "slow_test -5", "slow_test 5 6"]:
    check(raises(lambda: watch.read_limits(table(f"* 60\n{line}\n"))), f"the line {line!r} is refused")
check(raises(lambda: watch.read_limits(table("# only a comment\n"))), "a table without limits is refused")

# The test script's backstop: the longest limit in whole seconds; a table it
# cannot use fails the run instead of giving no backstop.
result = subprocess.run([sys.executable, script, "--table", table("* 60\nodd_test 90.2\n"), "--max-limit"],
                        capture_output=True, text=True)
check(result.returncode == 0 and result.stdout.strip() == "91", f"--max-limit printed {result.stdout!r}")
result = subprocess.run([sys.executable, script, "--table", table("* 60\nodd_test x\n"), "--max-limit"],
                        capture_output=True, text=True)
check(result.returncode != 0 and "odd_test x" in result.stderr, f"a malformed table: {result.returncode} {result.stderr!r}")

# The project's own table: readable, and the watch's hang test has its short limit.
own = watch.read_limits(os.path.join(os.path.dirname(os.path.abspath(script)), "..", "tests", "case-timeouts.txt"))
check(watch.limit_of(own, watch.program_name("P:\\harness_hang_at_exit.exe")) == 10, "the hang test's limit is 10 s")

folder.cleanup()
for text in failures:
    print(f"not so: {text}")
print(f"{'failed' if failures else 'passed'}: the table of case limits")
sys.exit(1 if failures else 0)
