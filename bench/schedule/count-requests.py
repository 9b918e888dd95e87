#!/usr/bin/env python3
"""Counts the Wine server requests of the bench's runs in a server's -d1 log.

    count-requests.py <server log>  < runs

Each line of runs is "requests-run <tree> <candidate> <target> <files>", as
schedule_bench.exe requests prints it. A run is the process whose command line
names its target, with every process it starts but Wine's own (a run that
is the first to need the desktop starts Wine's explorer, which serves every
later program). Prints, for each run,
"requests <tree> <candidate> <count>", and for each candidate run on two trees
"requests per-file <candidate> <count>": the difference of the counts divided
by the difference in files; then the same per request name,
"requests-by-name per-file <candidate> <name> <count>", for every name whose
count differs between the two runs, so that a request a file brings shows by
its name.
"""
from collections import Counter
import re
import sys

REQUEST = re.compile(r"([0-9a-f]{4,}): (\w+)\( (.*)")
REPLY = re.compile(r"([0-9a-f]{4,}): (\w+)\(\) = (\w+)(.*)")
FIELD = lambda name: re.compile(r"\b" + name + r"=([0-9a-f]+)")


class Process:
    def __init__(self, command, parent):
        self.command = command
        self.parent = parent
        self.requests = 0
        self.by_name = Counter()

    def count(self, name):
        self.requests += 1
        self.by_name[name] += 1

    def within(self, run):
        if self is not run and "\\windows\\system32\\" in self.command.lower():
            return False
        process = self
        while process is not None:
            if process is run:
                return True
            process = process.parent
        return False


def unescape(text):
    return text.replace('\\\\', '\x00').replace('\\"', '"').replace('\x00', '\\')


def read_log(path):
    """Every process of the log that was started by a new_process request."""
    processes = []
    by_pid = {}       # process id -> the process that holds it now
    by_thread = {}    # thread id -> the process of the thread that holds it now
    first_threads = set()  # threads whose first request is waiting for its reply
    started = {}      # thread id -> the command line of its new_process request
    pid, tid = FIELD("pid"), FIELD("tid")
    with open(path, encoding="utf-8", errors="replace") as log:
        for line in log:
            request = REQUEST.match(line)
            if request:
                thread, name, arguments = request.groups()
                if name == "init_first_thread":
                    first_threads.add(thread)
                    by_thread.pop(thread, None)
                    continue
                if name == "new_process":
                    command = re.search(r'cmdline=L"((?:[^"\\]|\\.)*)"', arguments)
                    started[thread] = unescape(command.group(1)) if command else ""
                process = by_thread.get(thread)
                if process is not None:
                    process.count(name)
                continue
            reply = REPLY.match(line)
            if not reply:
                continue
            thread, name, status, rest = reply.groups()
            if name == "init_first_thread" and thread in first_threads:
                first_threads.discard(thread)
                found = pid.search(rest)
                process = by_pid.get(found.group(1)) if found else None
                if process is not None:
                    by_thread[thread] = process
                    process.count(name)
            elif name == "new_thread" and status == "0":
                found = tid.search(rest)
                if found and by_thread.get(thread) is not None:
                    by_thread[found.group(1)] = by_thread[thread]
            elif name == "new_process" and thread in started:
                command = started.pop(thread)
                found = pid.search(rest)
                if status == "0" and found:
                    process = Process(command, by_thread.get(thread))
                    processes.append(process)
                    by_pid[found.group(1)] = process
    return processes


def main():
    processes = read_log(sys.argv[1])
    counts = {}
    for line in sys.stdin:
        parts = line.split()
        if len(parts) < 5 or parts[0] != "requests-run":
            continue
        tree, candidate, files = parts[1], parts[2], int(parts[-1])
        target = " ".join(parts[3:-1])
        runs = [p for p in processes if target + '"' in p.command]
        if not runs:
            print(f"count-requests: no process of the log ran {candidate} on {tree}", file=sys.stderr)
            continue
        run = runs[-1]
        within = [p for p in processes if p.within(run)]
        total = sum(p.requests for p in within)
        by_name = sum((p.by_name for p in within), Counter())
        counts.setdefault(candidate, []).append((files, total, by_name))
        print(f"requests {tree} {candidate} {total}")
    for candidate, runs in counts.items():
        if len(runs) == 2 and runs[0][0] != runs[1][0]:
            (small_files, small, small_names), (large_files, large, large_names) = sorted(runs, key=lambda r: r[0])
            files = large_files - small_files
            print(f"requests per-file {candidate} {(large - small) / files:.2f}")
            for name in sorted(set(small_names) | set(large_names)):
                extra = large_names[name] - small_names[name]
                if extra:
                    print(f"requests-by-name per-file {candidate} {name} {extra / files:.2f}")


if __name__ == "__main__":
    main()
