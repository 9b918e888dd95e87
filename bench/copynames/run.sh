#!/usr/bin/env bash
# Times, inside Wine, four copies of a tree of many small files and of one
# large file: the engine (temporary name, renamed when whole), the copy into
# the real name as the engine made it before, Wine's xcopy, and a bare loop
# of 10 KiB reads and writes.
#   bench/copynames/run.sh [small files] [large file MiB]
set -euo pipefail
# shellcheck source=bench/prelude.sh
source "$(dirname "$0")/../prelude.sh"
"$build/win/wine-run.sh" "$bin/copynames_bench.exe" "D:\\copynames" "${1:-3000}" "${2:-256}"
