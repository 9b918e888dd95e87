#!/usr/bin/env bash
# Times, inside Wine, each store's refusal of each crafted document at the
# sizes that stalled the stores and its failing save (median of some rounds,
# default 3), then the schedule page's loading of 1,000 and 20,000 schedules.
#   bench/storelimits/run.sh [rounds]
set -euo pipefail
# The schedule page's list is a window: without a display, on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${UV_BENCH_XVFB:-}" ]; then
  UV_BENCH_XVFB=1 exec xvfb-run -a "$0" "$@"
fi
# shellcheck source=bench/prelude.sh
source "$(dirname "$0")/../prelude.sh"
"$build/win/wine-run.sh" "$bin/storelimits_bench.exe" "${1:-3}" | tr -d '\r'
"$build/win/wine-run.sh" "$bin/schedulepage_bench.exe" "${1:-3}" 1000 20000 | tr -d '\r'
