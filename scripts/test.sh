#!/usr/bin/env bash
# Sets up the machine, builds everything, checks that every dependency across
# folders points down the layers (scripts/check-layers.py), that the string
# package holds no text that nothing reads (scripts/check-ui-texts.py) and runs
# every test.
#   test.sh [ctest options]   e.g. test.sh -R Schedule runs only the matching tests
# Options after the script's name are handed to both ctest runs.
# The Windows tests run under Wine in a fresh prefix made for this run, with one
# wineserver kept alive for the run (a process then starts in a fraction of a
# second) and an Xvfb display when there is none; both are stopped at the end.
set -euo pipefail
# A step that fails ends the script: say which, since most steps run quiet.
trap 'echo "test.sh: the command on line $LINENO failed (exit $?)" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
build=${UV_BUILD_DIR:-$root/build}
jobs=${UV_JOBS:-$(nproc)}

"$root/scripts/setup.sh"
"$root/scripts/build.sh"

prefix="$build/win/wine/prefix"
"$root/scripts/wine-prefix.sh" "$prefix" "$build/win/bin" tests
# Cases that need a prefix of their own (UV_TEST_WINEPREFIX) make it below
# wine-own when they first run: afresh for each run as well.
rm -rf "$build/win/wine-own"

pids=()
cleanup() {
  # Wine's own services (winedevice, services, explorer) end with their server;
  # ask it to end them before the server itself is stopped by its pid.
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k 2>/dev/null || true
  fi
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  # Wine's services, started with the server below, keep the display they find
  # then: without one, no program of the run can make a window. A window also
  # fails until the X server listens, and another run may take the same free
  # number at the same moment: wait for our server's socket, and move on to the
  # next number when the server gave up.
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.05
    done
    if kill -0 "$xvfb" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      pids+=($xvfb)
      export DISPLAY=":$n"
      break
    fi
    kill "$xvfb" 2>/dev/null || true
  done
fi

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# In the foreground (-f) the server keeps the pid we started, so it can be stopped by it.
wineserver -f -p >/dev/null 2>&1 &
server=$!
pids+=($server)
# Ready once it has moved into its server folder (named after the prefix's device and inode).
server_dir=$(printf 'server-%x-%x' $(stat -c '%d %i' "$prefix"))
for _ in $(seq 1 100); do
  case "$(readlink "/proc/$server/cwd" 2>/dev/null)" in */"$server_dir") break ;; esac
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
# The first program under a new server starts Wine's own services, which live as
# long as the server: start them here, with no test's output streams to inherit.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true


# Each case runs under a watch with the time limit of its program
# (tests/case-timeouts.txt, scripts/watch-case.py), which stops a case that
# does not end and leaves its threads' backtraces in the log. ctest's own
# time-out is only the backstop behind it: the longest limit, with room for
# the debugger.
longest=$(python3 "$root/scripts/watch-case.py" --max-limit)
backstop=$((longest + 240))

# Runs the ctest suite of a build folder. Under load Wine now and then fails
# to start a test program at all: it ends within milliseconds without a line
# of output. Such a case, and no other, runs once more, with a line that says
# so; every other failure stands as it is.
run_suite() {
  local dir=$1
  shift
  local results="$dir/Testing/results.xml"
  rm -f "$results"
  if ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout "$backstop" --output-junit "$results" "$@"; then
    return 0
  fi
  [ -f "$results" ] || return 1
  local failed=0 names=() kind name seconds pattern
  while read -r kind name seconds pattern; do
    if [ "$kind" = unstarted ]; then
      echo "test.sh: $name ended after ${seconds} s without any output (Wine did not start it): it runs once more"
      names+=("$pattern")
    else
      failed=1
    fi
  done < <(python3 "$root/scripts/unstarted-tests.py" "$results")
  if [ ${#names[@]} -gt 0 ]; then
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout "$backstop" -R "$(IFS='|'; echo "${names[*]}")" \
      || failed=1
  fi
  return $failed
}

status=0
echo "== The layers of the tree"
python3 "$root/scripts/check-layers.py" || status=1
echo "== The string package holds no text that nothing reads"
python3 "$root/scripts/check-ui-texts.py" "$root" || status=1
echo "== The layout of the sources (.clang-format)"
(cd "$root" && git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run --Werror) || status=1
ctest --test-dir "$build/native" -j "$jobs" --output-on-failure --timeout "$backstop" "$@" || status=1
run_suite "$build/win" "$@" || status=1
exit $status
