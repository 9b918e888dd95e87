#!/usr/bin/env bash
# The scheduled run against the bare copy, xcopy and native cp, whole
# processes, page cache warm, the candidates interleaved round by round.
#   bench/schedule/run.sh [rounds] [scale]
# rounds (default 5) timed rounds after one warm-up round; scale (default 1)
# divides the workloads' counts and sizes for a quick look. Prints the median
# of every candidate, the ratios, the scheduled run's peak memory, the search
# against a bare walk, and the Wine server requests per file of the scheduled
# run and of the bare copy, in all and by request name. UV_BENCH_PROGRAM
# picks the program run in the schedule-only mode (default uVelmora.exe).
#
# The requests are counted under a server of the bench's own started with -d1,
# which logs every request with its thread: the requests of each run's
# process (and of any process it starts) on files of 4 KiB in one folder at
# two sizes; the difference of the two runs' counts divided by the difference
# in files is what a file costs, without the run's start and end. Nothing else
# may use the bench's prefix meanwhile: a server already running for it is
# waited for (and ended after a minute).
set -euo pipefail
# The schedule-only mode opens a (hidden) window: without a display, on a
# virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${UV_BENCH_XVFB:-}" ]; then
  UV_BENCH_XVFB=1 exec xvfb-run -a "$0" "$@"
fi
# shellcheck source=bench/prelude.sh
source "$(dirname "$0")/../prelude.sh"
rounds=${1:-5}
scale=${2:-1}
program=${UV_BENCH_PROGRAM:-uVelmora.exe}
drive_d=$(readlink -f "$prefix/dosdevices/d:")
run() { "$build/win/wine-run.sh" "$bin/schedule_bench.exe" "$@" | tr -d '\r'; }
# Every figure line stays in the build for a second look.
figures="$build/schedule-bench-figures.txt"
: >"$figures"
workloads="empty one-folder many-folders large mixed"

run prepare 'D:\schedbench' "$scale"
for round in $(seq 0 "$rounds"); do
  # Round 0 warms the page cache and Wine's files; it is not counted.
  { run round 'D:\schedbench' "$round" "$program"
    for w in $workloads; do
      rm -rf "$drive_d/schedbench/out/cp-$w"
      start=$(date +%s.%N)
      cp -r "$drive_d/schedbench/$w/src" "$drive_d/schedbench/out/cp-$w"
      end=$(date +%s.%N)
      echo "time $w cp $(echo "$end - $start" | bc)"
      rm -rf "$drive_d/schedbench/out/cp-$w"
    done; } | grep -E '^(time|memory|search|probe) ' | if [ "$round" -eq 0 ]; then cat >/dev/null; else cat >>"$figures"; fi
done
run memory 'D:\schedbench' "$program" >>"$figures"
run search 'D:\schedbench' $((rounds * 2 + 1)) >>"$figures"
run probe 'D:\schedbench' >>"$figures"

# The server requests, under a server of our own that logs them.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
timeout 60 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null || true
trace="$build/schedule-bench-requests.log"
wineserver -f -d1 2>"$trace" &
server=$!
server_dir=$(printf 'server-%x-%x' $(stat -c '%d %i' "$prefix"))
for _ in $(seq 1 100); do
  case "$(readlink "/proc/$server/cwd" 2>/dev/null)" in */"$server_dir") break ;; esac
  sleep 0.05
done
# Wine's own services start with the first program under a new server.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
runs=$(run requests 'D:\schedbench' "$program")
wineserver -k 2>/dev/null || true
wait "$server" 2>/dev/null || true
python3 "$root/bench/schedule/count-requests.py" "$trace" <<<"$runs" >>"$figures"
rm -f "$trace"

python3 - "$figures" "$workloads" <<'PY'
import statistics, sys
from collections import defaultdict
values = defaultdict(list)
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 4:
        values[(parts[0], parts[1], parts[2])].append(float(parts[3]))
med = lambda kind, w, c: statistics.median(values[(kind, w, c)]) if values[(kind, w, c)] else float("nan")
print("%-13s %8s %8s %8s %8s | %10s %11s %8s %9s | %8s" %
      ("workload", "sched s", "bare s", "xcopy s", "cp s", "sched/bare", "sched/xcopy", "sched/cp", "bare/cp", "peak MiB"))
for w in sys.argv[2].split():
    s, b, x, c = (med("time", w, k) for k in ("sched", "bare", "xcopy", "cp"))
    print("%-13s %8.3f %8.3f %8.3f %8.3f | %10.2f %11.2f %8.1f %9.1f | %8.1f" %
          (w, s, b, x, c, s / b, s / x, s / c if c else 0, b / c if c else 0, med("memory", w, "sched")))
s, b = med("time", "empty", "sched"), med("time", "empty", "bare")
print("empty scheduled run: %.3f s, bare copy's start %.3f s: %.3f s more" % (s, b, s - b))
s, b = med("requests", "per-file", "sched"), med("requests", "per-file", "bare")
print("Wine server requests per file (files of 4 KiB in one folder): scheduled run %.2f, bare copy %.2f, "
      "%.2f more" % (s, b, s - b))
by_name = defaultdict(dict)
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 5 and parts[0] == "requests-by-name":
        by_name[parts[3]][parts[2]] = float(parts[4])
if by_name:
    print("%-28s %9s %9s %9s" % ("request per file", "sched", "bare", "more"))
    for name in sorted(by_name, key=lambda n: (-by_name[n].get("sched", 0), n)):
        s, b = by_name[name].get("sched", 0.0), by_name[name].get("bare", 0.0)
        print("%-28s %9.2f %9.2f %9.2f" % (name, s, b, s - b))
print("%-13s %9s %9s %12s" % ("search", "search s", "walk s", "search/walk"))
for w in sys.argv[2].split():
    if values[("search", w, "search")]:
        s, k = med("search", w, "search"), med("search", w, "walk")
        print("%-13s %9.4f %9.4f %12.2f" % (w, s, k, s / k))
for call in ("wait-0", "get-attributes", "set-attributes"):
    if values[("probe", "calls", call)]:
        print("one call of %-15s %8.2f us" % (call, med("probe", "calls", call)))
PY
echo "figures: $figures"
