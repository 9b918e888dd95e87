#!/usr/bin/env bash
# Sets up the machine, builds the programs (not the tests), runs one scheduled
# backup without a window (the schedule-only mode), then starts the backup
# program's main window under Wine in a prefix of its own under build/run and
# waits until the window is closed. Without a display it says so and does what
# --check does.
#
#   run.sh            the scheduled run, then the window until it is closed
#   run.sh --check    (also when CI=true) the scheduled run, then the window is
#                     started, photographed into build/run/mainwnd.png and
#                     closed, then a quick backup is made in it as a user makes
#                     one (photographed into build/run/quick-backup.png)
# Each step is announced on a line of its own; what the programs themselves
# write goes to build/run/programs.log, named at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${UV_BUILD_DIR:-$root/build}

check=0
if [ "${1:-}" = "--check" ] || [ "${CI:-}" = "true" ]; then
  check=1
fi

started=$SECONDS
step() { echo "run.sh [$(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s] $*"; }

step "1/5 packages: checking the Debian packages the build needs (installed when missing)"
"$root/scripts/setup.sh"
if [ -f "$build/win/deps/libxml2/.libxml2-version" ]; then
  step "2/5 libraries: configuring both builds (libxml2 for mingw is built already)"
else
  step "2/5 libraries: building libxml2 for mingw and configuring both builds (once, some minutes)"
fi
"$root/scripts/build.sh" --configure
# The compile and link steps of the programs on both sides, as ninja lists them.
steps_of() { ninja -C "$1" -t commands programs 2>/dev/null | wc -l; }
steps=$(($(steps_of "$build/win") + $(steps_of "$build/native")))
step "3/5 build: the programs, $steps compile and link steps in all, those built before skipped (UV_JOBS=${UV_JOBS:-$(nproc)} at a time)"
"$root/scripts/build.sh" programs

bin="$build/win/bin"
prefix="$build/run/prefix"
log="$build/run/programs.log"
if [ ! -f "$bin/uVelmora.exe" ]; then
  echo "run.sh: $bin/uVelmora.exe was not built" >&2
  exit 1
fi
if [ -e "$prefix/dosdevices/p:" ]; then
  step "4/5 prefix: the Wine prefix $prefix, made by an earlier run"
else
  step "4/5 prefix: making the Wine prefix $prefix"
  "$root/scripts/wine-prefix.sh" "$prefix" "$bin"
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$(dirname "$log")"
: >"$log"
# The programs' own output, at the end of every way out.
say_log() { echo "run.sh: what the programs wrote is in $log"; }

step "5/5 demo: a scheduled backup, the main window and a quick backup in it"
echo "== A scheduled backup in the schedule-only mode (no window)"
demo_status=0
SCHEDULE_DEMO_LOG="$log" "$root/scripts/schedule-demo.sh" "$bin" "$prefix" || demo_status=$?
if [ "$demo_status" -ne 0 ]; then
  echo "run.sh: the scheduled backup failed; the window is started all the same" >&2
fi

xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  say_log
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] && [ "$check" -eq 0 ]; then
  # A window on a virtual display cannot be seen, so nothing would close it.
  echo "== No display: the window could not be seen here. Run this from a desktop session"
  echo "   (or with ssh -X) to see it and close it yourself; run.sh --check does what follows:"
  echo "   the window is started on a virtual display, photographed and closed."
  check=1
fi

if [ -z "${DISPLAY:-}" ]; then
  # A display of our own: the first free number from 90 on.
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      break
    fi
  done
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
  echo "== No display: the window opens on the virtual display $DISPLAY"
fi

cd "$bin"
if [ "$check" -eq 0 ]; then
  echo "== The backup program's main window; close it to end"
  wine 'P:\uVelmora.exe' >>"$log" 2>&1
  # The program returns at once when it finds itself running already; wait for
  # its window in that case as well.
  while xwininfo -root -tree 2>/dev/null | grep -q '"HV Backup"'; do sleep 1; done
  exit "$demo_status"
fi

echo "== The backup program's main window, photographed and closed"
wine 'P:\uVelmora.exe' >>"$log" 2>&1 &
program=$!
shown=0
for _ in $(seq 120); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"HV Backup"'; then shown=1; break; fi
  sleep 0.5
done
if [ "$shown" -ne 1 ]; then
  echo "run.sh: the main window did not appear" >&2
  exit 1
fi
sleep 2
shot="$build/run/mainwnd.png"
import -window root "$shot"
echo "   screenshot: $shot"
# taskkill without /F asks the window to close, as its close button does.
wine taskkill /IM uVelmora.exe >/dev/null 2>&1 || true
for _ in $(seq 60); do kill -0 "$program" 2>/dev/null || break; sleep 0.5; done
if kill -0 "$program" 2>/dev/null; then
  echo "run.sh: the program did not end after its window was closed" >&2
  exit 1
fi
wait "$program" || true
echo "   the window was closed and the program ended"

echo "== A quick backup made in the window, as a user makes one"
quick_status=0
backups="$prefix/drive_c/QuickDemo"
mkdir -p "$backups"
# A few photos and songs of the user's own for the search to find.
users=$(find "$prefix/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
mkdir -p "$users/Pictures/Holiday" "$users/Music/Favourites"
printf 'a holiday picture\n' >"$users/Pictures/Holiday/beach.jpg"
printf 'another picture\n' >"$users/Pictures/Holiday/hill.png"
printf 'a favourite song\n' >"$users/Music/Favourites/song.mp3"
# The demonstration tells its steps on the error stream; the program it starts
# writes both its streams into the demonstration's output, which goes to the log.
wine 'P:\quick_backup_demo.exe' 'C:\QuickDemo' 'C:\QuickDemo\done.bmp' </dev/null >>"$log" || quick_status=$?
if [ "$quick_status" -eq 0 ] && [ -f "$backups/done.bmp" ]; then
  convert "$backups/done.bmp" "$build/run/quick-backup.png" && rm -f "$backups/done.bmp"
  echo "   screenshot: $build/run/quick-backup.png"
  latest=$(ls -td "$backups"/QuickDemo* | head -n 1)
  echo "   the backup $(basename "$latest"): $(find "$latest" -type f | wc -l) files, among them"
  find "$latest" -type f -path '*/users/*' | sed "s|^$latest/|     |" | head -n 8
else
  echo "run.sh: the quick backup in the window failed" >&2
fi
[ "$demo_status" -ne 0 ] && exit "$demo_status"
exit "$quick_status"
