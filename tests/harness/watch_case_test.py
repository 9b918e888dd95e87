#!/usr/bin/env python3
"""The case watch on a program that hangs on its way out:
    watch_case_test.py <wine-run.sh> <hang_at_exit.exe> <limit>

The case must fail soon after its limit (the one its program has in the
table of limits), say that the program printed its last result but did not
end, and show the backtrace of the waiting thread.
"""
import subprocess
import sys
import time

runner, program, limit = sys.argv[1], sys.argv[2], float(sys.argv[3])
started = time.monotonic()
result = subprocess.run([runner, program, "--gtest_filter=HangAtExit.PassesItsOnlyCase"],
                        capture_output=True, text=True, errors="replace", timeout=limit + 240)
seconds = time.monotonic() - started
log = result.stdout + result.stderr
print(log)
checks = [
    (result.returncode != 0, f"the case failed (exit code {result.returncode})"),
    (seconds >= limit, f"it ran for its limit at least ({seconds:.1f} s, limit {limit:g} s)"),
    ("[       OK ] HangAtExit.PassesItsOnlyCase" in log, "the case itself passed"),
    ("printed its last result but did not end" in log, "the log says it hung on its way out"),
    (f"did not end within {limit:g} s" in log, "the watch used the program's limit from the table"),
    ("WaitForTheEventNobodySets" in log, "the backtrace names the waiting function"),
    ("WaitForSingleObject" in log, "the backtrace shows the wait"),
]
failed = [text for ok, text in checks if not ok]
for text in failed:
    print(f"not so: {text}")
sys.exit(1 if failed else 0)
