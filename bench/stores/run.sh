#!/usr/bin/env bash
# Times, inside Wine, every store against every prepared file: the median of
# some rounds (default 3) and the peak memory of the whole run.
#   bench/stores/run.sh [rounds]
set -euo pipefail
# shellcheck source=bench/prelude.sh
source "$(dirname "$0")/../prelude.sh"
"$build/win/wine-run.sh" "$bin/stores_bench.exe" "${1:-3}" | tr -d '\r'
