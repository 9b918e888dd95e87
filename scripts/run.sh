#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the backup program under
# Wine, in a prefix of its own under build/run (on Xvfb when there is no display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${UV_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/build.sh"

program="$build/win/bin/uVelmora.exe"
if [ ! -f "$program" ]; then
  echo "Built into $build; the backup program itself is not built yet." >&2
  exit 0
fi

prefix="$build/run/prefix"
[ -e "$prefix/dosdevices/p:" ] || "$root/scripts/wine-prefix.sh" "$prefix" "$build/win/bin"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a wine "P:\\uVelmora.exe" "$@"
fi
cd "$build/win/bin"
exec wine "P:\\uVelmora.exe" "$@"
