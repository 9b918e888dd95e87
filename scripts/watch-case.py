#!/usr/bin/env python3
"""Runs one test case with a time limit:  watch-case.py <seconds> [wine] <program> <args...>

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
import os
import re
import subprocess
import sys
import tempfile
import time

PID_NOTE = re.compile(rb"^uv-test-pid (\d+)\r?\n", re.M)
LAST_RESULT = re.compile(r"^\[ *(OK|FAILED|SKIPPED|PASSED|=+) *\]")
DEBUGGER_SECONDS = 90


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


def main():
    limit = float(sys.argv[1])
    command = sys.argv[2:]
    program = os.path.basename(command[1] if os.path.basename(command[0]) == "wine" else command[0])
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
            if os.path.basename(command[0]) != "wine":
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
