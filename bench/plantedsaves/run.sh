#!/usr/bin/env bash
# Times, inside Wine, one save of each store among planted names against one
# among none (median of some rounds, default 3); with "open", also the
# opening of each store among them.
#   bench/plantedsaves/run.sh [rounds] [names] [open]
set -euo pipefail
# shellcheck source=bench/prelude.sh
source "$(dirname "$0")/../prelude.sh"
"$build/win/wine-run.sh" "$bin/plantedsaves_bench.exe" "${1:-3}" "${2:-50000}" ${3:+"$3"} | tr -d '\r'
