#!/usr/bin/env bash
# Configures and builds both sides: build/win (mingw-w64, the Windows programs)
# and build/native (gcc, the Mac tools over our framework layer).
#   build.sh            everything, the tests included
#   build.sh programs   only the programs, the libraries they load and their skins
# Only compiler messages are printed; UV_VERBOSE=1 shows the progress as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${UV_BUILD_DIR:-$root/build}
jobs=${UV_JOBS:-$(nproc)}

targets=()
for target in "$@"; do targets+=(--target "$target"); done
quiet=(-- --quiet)
if [ "${UV_VERBOSE:-0}" = "1" ]; then quiet=(); fi

cmake -S "$root" -B "$build/win" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$build/win" -j "$jobs" "${targets[@]}" "${quiet[@]}"

cmake -S "$root" -B "$build/native" -G Ninja >/dev/null
cmake --build "$build/native" -j "$jobs" "${targets[@]}" "${quiet[@]}"
