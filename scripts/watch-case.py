#!/usr/bin/env python3
"""Runs one test case with its program's time limit:
    watch-case.py [--table FILE] [--limit SECONDS] [wine] <program> <args...>
    watch-case.py [--table FILE] --max-limit

The limit is the program's in the table, tests/case-timeouts.txt unless
--table names another, by the program's file name without .exe ("*" for every
other program), or the one --limit gives. --max-limit prints the longest limit
of the table in whole seconds: the test script's backstop stands behind it.

The program's output goes through files, so that no process it leaves behind
(Wine's desktop or services, a program it started) can hold the test's pipe
open, and is passed on when the program has ended.

- A program that is still running when its time is up is looked at before it
  is stopped: the backtrace of each of its threads (under Wine winedbg,
  attached by the Windows process id that every test program writes to its
  error stream at start; gdb for a native program) and the state of its Linux
  threads. The log says whether it had printed its last result already (it
  hung on its way out) or was in the middle of a case.
- A program that ended without printing a line (Wine did not start it) gets a
  line with its exit code and what Wine wrote to the error stream; the test
  script reruns such a case once, by that line.
"""
import math
import os
import re
import subprocess
import sys
import tempfile
import time

PID_NOTE = re.compile(rb"^uv-test-pid (\d+)\r?\n", re.M)
LAST_RESULT = re.compile(r"^\[ *(OK|FAILED|SKIPPED|PASSED|=+) *\]")
DEBUGGER_SECONDS = 90
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "case-timeouts.txt")


def say(text):
    sys.stdout.write(f"watch-case: {text}\n")


def windows_threads(windows_pid):
    """The Windows thread ids of one process, from winedbg's thread list."""
    listing = subprocess.run(["winedbg", "--command", "info threads"], capture_output=True,
                             text=True, errors="replace", timeout=DEBUGGER_SECONDS).stdout
    threads, current = [], None
    for line in listing.splitlines():
        if re.match(r"^[0-9a-fA-F]{8}\b", line):
            current = int(line.split()[0], 16)
        elif current == windows_pid and line.strip():
            threads.append(int(line.split()[0], 16))
    return threads


def backtrace(windows_pid):
    try:
        threads = windows_threads(windows_pid)
        if not threads:
            say(f"winedbg lists no thread of process {windows_pid:#x}")
            return
        script = [f"attach {windows_pid:#x}"] + [f"bt {t:#x}" for t in threads] + ["detach", "quit"]
        result = subprocess.run(["winedbg"], input="\n".join(script) + "\n", capture_output=True,
                                text=True, errors="replace", timeout=DEBUGGER_SECONDS)
        say(f"backtraces of the {len(threads)} threads of process {windows_pid:#x}:")
        sys.stdout.write(result.stdout.replace("Wine-dbg>", ""))
    except subprocess.TimeoutExpired:
        say(f"winedbg did not answer within {DEBUGGER_SECONDS} s")
    except OSError as error:
        say(f"winedbg could not run: {error}")


def native_backtrace(pid):
    """A program of the native build: gdb, attached by its pid."""
    try:
        result = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "thread apply all bt"],
                                capture_output=True, text=True, errors="replace",
                                timeout=DEBUGGER_SECONDS)
        say(f"backtraces of the threads of pid {pid}:")
        sys.stdout.write(result.stdout)
    except subprocess.TimeoutExpired:
        say(f"gdb did not answer within {DEBUGGER_SECONDS} s")
    except OSError as error:
        say(f"gdb could not run: {error}")


def linux_threads(pid):
    """What each Linux thread of the process is doing, as the kernel sees it."""
    base = f"/proc/{pid}/task"
    try:
        tids = sorted(os.listdir(base), key=int)
    except OSError:
        return
    say(f"Linux threads of pid {pid}:")
    for tid in tids:
        fields = {}
        for name in ("comm", "wchan", "stat"):
            try:
                with open(f"{base}/{tid}/{name}") as f:
                    fields[name] = f.read().strip()
            except OSError:
                fields[name] = "?"
        state = fields["stat"].split(") ")[-1].split(" ")[0] if ")" in fields["stat"] else "?"
        sys.stdout.write(f"  {tid} {fields['comm']} state {state} in {fields['wchan']}\n")


def read_limits(path):
    """The table's limits by program name; a line that is neither a comment
    nor a name and a positive number of seconds makes the table unusable."""
    limits = {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            try:
                seconds = float(fields[1]) if len(fields) == 2 else 0
            except ValueError:
                seconds = 0
            if seconds <= 0:
                raise ValueError(f"{path}:{number}: not a program and its limit in seconds: {line.strip()}")
            limits[fields[0]] = seconds
    if not limits:
        raise ValueError(f"{path}: no limits")
    return limits


def program_name(path):
    """The name a program has in the table: its file name, from a host path
    or a Windows one (P:\\name.exe), without .exe."""
    name = re.split(r"[\\/]", path)[-1]
    return name[:-4] if name.lower().endswith(".exe") else name


def limit_of(limits, program):
    if program in limits:
        return limits[program]
    if "*" in limits:
        return limits["*"]
    raise ValueError(f"no limit for {program} and no \"*\" line in the table")


def main():
    arguments = sys.argv[1:]
    table, given = TABLE, None
    try:
        while arguments[:1] in (["--table"], ["--limit"]):
            if arguments[0] == "--table":
                table = arguments[1]
            else:
                given = float(arguments[1])
            arguments = arguments[2:]
        if arguments == ["--max-limit"]:
            print(math.ceil(max(read_limits(table).values())))
            return
        if not arguments:
            raise ValueError("no program to run")
        command = arguments
        wine = os.path.basename(command[0]) == "wine"
        program = program_name(command[1] if wine else command[0])
        limit = given if given is not None else limit_of(read_limits(table), program)
    except (OSError, ValueError, IndexError) as error:
        sys.stderr.write(f"watch-case: {error}\n")
        sys.exit(2)
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        started = time.monotonic()
        process = subprocess.Popen(command, stdout=out, stderr=err)
        try:
            status = process.wait(timeout=limit)
            hung = False
        except subprocess.TimeoutExpired:
            hung = True
        seconds = time.monotonic() - started
        out.seek(0)
        err.seek(0)
        output = out.read()
        errors = err.read()
        note = PID_NOTE.search(errors)
        errors = PID_NOTE.sub(b"", errors, count=1)
        sys.stdout.write(output.decode("utf-8", "replace"))
        sys.stdout.flush()
        if hung:
            lines = [l for l in output.decode("utf-8", "replace").splitlines() if l.strip()]
            if lines and LAST_RESULT.match(lines[-1]):
                say(f"{program} printed its last result but did not end within {limit:g} s")
            elif lines:
                say(f"{program} did not end within {limit:g} s; its last line: {lines[-1]}")
            else:
                say(f"{program} printed nothing within {limit:g} s")
            if not wine:
                native_backtrace(process.pid)
            elif note:
                backtrace(int(note.group(1)))
            else:
                say("the program wrote no process id: no backtrace")
            linux_threads(process.pid)
            process.kill()
            process.wait()
            status = 124
        elif not output.strip():
            say(f"{program} ended after {seconds:.2f} s with exit code {status} without a line of output "
                f"(Wine did not start it, or it ended before its first line)")
            say("what Wine said: " + (errors.decode("utf-8", "replace").strip() or "nothing"))
        sys.stdout.flush()
        sys.stderr.write(errors.decode("utf-8", "replace"))
        sys.stderr.flush()
        sys.exit(status if status >= 0 else 128 - status)


if __name__ == "__main__":
    main()
