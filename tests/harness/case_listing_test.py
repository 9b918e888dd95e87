#!/usr/bin/env python3
"""The listing of a program's cases for ctest:  case_listing_test.py <wine-run.sh>

A stand-in for wine on the PATH plays each way a listing ends: a start that
Wine did not make (no output, a failing status) is listed once more and said
so; a program that fails with output, or lists its cases, is run once.
"""
import os
import stat
import subprocess
import sys
import tempfile

runner = sys.argv[1]
LISTING = "Suite.\r\n  First\r\n  Second\r\n"

# name, what each start of the stand-in does in turn, status expected,
# listing expected, starts expected, whether the once more is said
CASES = [
    ("listed at once", [(0, LISTING, "")], 0, "Suite.\n  First\n  Second\n", 1, False),
    ("not started, then listed", [(1, "", ""), (0, LISTING, "")], 0, "Suite.\n  First\n  Second\n", 2, True),
    ("not started twice", [(1, "", ""), (1, "", "")], 1, "", 2, True),
    ("failed with a line on standard error", [(3, "", "bad option\n"), (0, LISTING, "")], 3, "", 1, False),
    ("failed with a partial listing", [(1, "Suite.\r\n", ""), (0, LISTING, "")], 1, "Suite.\n", 1, False),
]

failures = []
for name, starts, status, listing, count, said in CASES:
    with tempfile.TemporaryDirectory() as folder:
        stand_in = os.path.join(folder, "wine")
        with open(stand_in, "w") as f:
            f.write("#!/bin/sh\n"
                    f"n=$(cat '{folder}/count' 2>/dev/null || echo 0); n=$((n + 1)); echo $n > '{folder}/count'\n"
                    'case $n in\n')
            for i, (code, out, err) in enumerate(starts, 1):
                f.write(f"  {i}) printf '%b' '{out.encode('unicode_escape').decode()}'; "
                        f"printf '%b' '{err.encode('unicode_escape').decode()}' >&2; exit {code} ;;\n")
            f.write("esac\nexit 99\n")
        os.chmod(stand_in, os.stat(stand_in).st_mode | stat.S_IEXEC)
        env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"],
                   UV_TEST_WINEPREFIX=folder)  # a prefix the runner takes as made
        os.makedirs(os.path.join(folder, "dosdevices", "p:"))
        done = subprocess.run(["sh", runner, os.path.join(folder, "some_test.exe"), "--gtest_list_tests"],
                              env=env, capture_output=True, text=True, timeout=60)
        made = int(open(os.path.join(folder, "count")).read())
        told = "once more" in done.stderr
        if (done.returncode, done.stdout, made, told) != (status, listing, count, said):
            failures.append(f"{name}: status {done.returncode}, listing {done.stdout!r}, {made} starts, "
                            f"once more said: {told}; expected {status}, {listing!r}, {count}, {said}")
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
