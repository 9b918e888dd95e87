#!/usr/bin/env bash
# Times the engine's copy of a generated tree against Wine's xcopy and the
# engine's search against a plain FindFirstFileW walk (both inside Wine), and
# cp -r of the same tree natively as the physical reference.
#   bench/engine/run.sh [small files] [large files]
set -euo pipefail
# shellcheck source=bench/prelude.sh
source "$(dirname "$0")/../prelude.sh"
drive_d=$(readlink -f "$prefix/dosdevices/d:")
"$build/win/wine-run.sh" "$bin/engine_bench.exe" "D:\\bench" "${1:-3000}" "${2:-4}"
rm -rf "$drive_d/bench/cp_copy"
start=$(date +%s.%N)
cp -r "$drive_d/bench/src" "$drive_d/bench/cp_copy"
end=$(date +%s.%N)
echo "native cp -r: $(echo "$end - $start" | bc) s"
