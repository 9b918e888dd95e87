# shellcheck shell=bash
# Sourced by the benches' run.sh: the tree, the build folder, the Windows
# programs' folder and the Wine prefix, which is made when it is missing.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${UV_BUILD_DIR:-$root/build}
bin="$build/win/bin"
prefix="$build/win/wine/prefix"
[ -e "$prefix/dosdevices/p:" ] || "$root/scripts/wine-prefix.sh" "$prefix" "$bin"
