#!/usr/bin/env bash
# Times, inside Wine, every store against every prepared file: the median of
# some rounds (default 3) and the peak memory of the whole run.
#   bench/stores/run.sh [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${UV_BUILD_DIR:-$root/build}
bin="$build/win/bin"
prefix="$build/win/wine/prefix"
[ -e "$prefix/dosdevices/p:" ] || "$root/scripts/wine-prefix.sh" "$prefix" "$bin"
"$build/win/wine-run.sh" "$bin/stores_bench.exe" "${1:-3}" | tr -d '\r'
