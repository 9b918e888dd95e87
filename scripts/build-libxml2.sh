#!/usr/bin/env bash
# Builds libxml2 for mingw-w64 from Debian's source package into a prefix.
#   build-libxml2.sh <work-folder> <install-prefix> <toolchain-file>
# The source is fetched with apt-get through a private apt configuration, so the
# system's own apt sources and lists stay as they are. The build is kept while
# the source version is unchanged: a stamp in the prefix names the version built.
set -euo pipefail

work=$1
prefix=$2
toolchain=$3

mkdir -p "$work"
work=$(cd "$work" && pwd)

apt_root="$work/apt"
mkdir -p "$apt_root/sources.list.d" "$apt_root/lists/partial" "$apt_root/cache/archives/partial"

# A copy of the system's Debian sources with source lines enabled.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed -E 's/^Types:.*/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources \
    > "$apt_root/sources.list.d/debian.sources"
else
  grep -E '^deb ' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' > "$apt_root/sources.list.d/debian-src.list"
fi

cat > "$apt_root/apt.conf" <<CONF
Dir::Etc::sourcelist "/dev/null";
Dir::Etc::sourceparts "$apt_root/sources.list.d";
Dir::State::Lists "$apt_root/lists";
Dir::Cache "$apt_root/cache";
CONF
export APT_CONFIG="$apt_root/apt.conf"

stamp="$prefix/.libxml2-version"
version_known=""
if [ -f "$apt_root/lists/.updated" ]; then
  version_known=$(apt-cache showsrc libxml2 2>/dev/null | awk '/^Version:/{print $2; exit}')
fi
if [ -n "$version_known" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version_known" ] \
   && [ -f "$prefix/lib/libxml2.a" ]; then
  exit 0
fi

apt-get -qq update -o Debug::NoLocking=1
touch "$apt_root/lists/.updated"
version=$(apt-cache showsrc libxml2 | awk '/^Version:/{print $2; exit}')
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && [ -f "$prefix/lib/libxml2.a" ]; then
  exit 0
fi

src_root="$work/src"
rm -rf "$src_root"
mkdir -p "$src_root"
# apt downloads as its own user "_apt" when it can: into a folder that user may
# write (the build folder may lie where it cannot), moved here afterwards.
download=$(mktemp -d)
chmod 755 "$download"
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$download"; fi
(cd "$download" && apt-get source -qq --download-only libxml2)
mv "$download"/* "$src_root"/
rm -rf "$download"
orig=$(ls "$src_root"/libxml2_*.orig.tar.* | head -n 1)
tar -xf "$orig" -C "$src_root"
srcdir=$(find "$src_root" -maxdepth 1 -mindepth 1 -type d -name 'libxml2*' | head -n 1)

# Debian's own patches fix security faults in the released source; apply them in order.
debian_tar=$(ls "$src_root"/libxml2_*.debian.tar.* 2>/dev/null | head -n 1 || true)
if [ -n "$debian_tar" ]; then
  tar -xf "$debian_tar" -C "$srcdir"
  if [ -f "$srcdir/debian/patches/series" ]; then
    while read -r patch; do
      case "$patch" in ""|\#*) continue ;; esac
      patch -d "$srcdir" -p1 -s < "$srcdir/debian/patches/$patch"
    done < "$srcdir/debian/patches/series"
  fi
fi

build="$work/build"
rm -rf "$build"
cmake -S "$srcdir" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF \
  -DLIBXML2_WITH_ICONV=OFF \
  -DLIBXML2_WITH_ICU=OFF \
  -DLIBXML2_WITH_HTTP=OFF \
  -DLIBXML2_WITH_FTP=OFF \
  -DLIBXML2_WITH_ZLIB=OFF \
  -DLIBXML2_WITH_LZMA=OFF \
  -DLIBXML2_WITH_PYTHON=OFF \
  -DLIBXML2_WITH_TESTS=OFF \
  -DLIBXML2_WITH_PROGRAMS=OFF \
  -DLIBXML2_WITH_THREADS=ON \
  > "$work/configure.log"
cmake --build "$build" > "$work/build.log"
cmake --install "$build" > "$work/install.log"
echo "$version" > "$stamp"
