#!/usr/bin/env bash
# Configures and builds both sides: build/win (mingw-w64, the Windows programs)
# and build/native (gcc, the Mac tools over our framework layer).
#   build.sh            everything, the tests included
#   build.sh programs   only the programs, the libraries they load and their skins
#   build.sh --configure  only configures both sides (the first time this
#                         builds libxml2 for mingw, which takes some minutes)
# Only compiler messages are printed; UV_VERBOSE=1 shows the progress as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${UV_BUILD_DIR:-$root/build}
jobs=${UV_JOBS:-$(nproc)}

configure_only=0
if [ "${1:-}" = "--configure" ]; then
  configure_only=1
  shift
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
quiet=(-- --quiet)
if [ "${UV_VERBOSE:-0}" = "1" ]; then quiet=(); fi

cmake -S "$root" -B "$build/win" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
cmake -S "$root" -B "$build/native" -G Ninja >/dev/null
[ "$configure_only" -eq 1 ] && exit 0

cmake --build "$build/win" -j "$jobs" "${targets[@]}" "${quiet[@]}"
cmake --build "$build/native" -j "$jobs" "${targets[@]}" "${quiet[@]}"
