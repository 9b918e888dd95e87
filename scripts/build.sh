#!/usr/bin/env bash
# Configures and builds both sides: build/win (mingw-w64, the Windows programs)
# and build/native (gcc, the Mac tools over our framework layer).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${UV_BUILD_DIR:-$root/build}
jobs=${UV_JOBS:-$(nproc)}

cmake -S "$root" -B "$build/win" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$build/win" -j "$jobs"

cmake -S "$root" -B "$build/native" -G Ninja >/dev/null
cmake --build "$build/native" -j "$jobs"
