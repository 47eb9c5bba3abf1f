#!/usr/bin/env bash
# Builds the mingw-w64 C runtime (start-up files, libmingw32, libmingwex,
# libmsvcrt, ...) for the i586 and prints the folder it is installed in.
#
# Debian's mingw-w64 runtime is built for the i686: its start-up code and its
# maths and printf helpers use CMOV, which the Pentium, K6, 6x86 and WinChip
# lack, so a program linked against it dies with an illegal instruction on most
# Windows 95 PCs. The same source, the one of the installed mingw-w64-i686-dev,
# compiled with -march=i586 has none of them.
#
# The source comes from Debian's own archive through apt, which checks it
# against the archive's signed index; a private source list keeps the machine's
# apt settings as they are. The result is cached outside the checkout, keyed by
# this script and the versions of the source and the compiler, and built in a
# scratch folder first, so that an interrupted build never leaves a half-made
# runtime behind.
#   i586-crt.sh   -> prints the prefix (its lib/ holds crt2.o and the archives)
set -euo pipefail
script=$(readlink -f "${BASH_SOURCE[0]}")

compiler=i686-w64-mingw32-gcc-win32
source_package=mingw-w64
version=$(dpkg-query -W -f='${Version}' mingw-w64-i686-dev)
key=$( { cat "$script"; echo "$version"; "$compiler" --version | head -1; } | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/glyphora
prefix=$cache/mingw-crt-i586-$key

if [ -f "$prefix/lib/crt2.o" ] && [ -f "$prefix/lib/libmingwex.a" ]; then
  echo "$prefix"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
mkdir -p "$cache"
work=$(mktemp -d "$cache/mingw-crt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT

# apt with a source list of its own: only deb-src, only this download.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root" -o "DPkg::Lock::Timeout=900"
)
echo "i586-crt: fetching the source of $source_package $version" >&2
$SUDO apt-get "${apt_options[@]}" update -qq >&2
(cd "$work" && $SUDO apt-get "${apt_options[@]}" source -qq "$source_package=$version" >&2)
[ -z "$SUDO" ] || $SUDO chown -R "$(id -u):$(id -g)" "$work"
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$source_package-*" | head -1)
[ -n "$source_dir" ] || { echo "i586-crt: the source package did not unpack" >&2; exit 1; }

echo "i586-crt: building the C runtime for the i586 (a few minutes)" >&2
mkdir -p "$work/build"
(
  cd "$work/build"
  "$source_dir/mingw-w64-crt/configure" --host=i686-w64-mingw32 --prefix="$work/install" \
      --enable-lib32 --disable-lib64 \
      CC="$compiler -march=i586" CFLAGS="-O2 -march=i586 -mtune=generic" >configure.log 2>&1 ||
    { tail -20 configure.log >&2; exit 1; }
  make -j"$(nproc)" >make.log 2>&1 || { tail -40 make.log >&2; exit 1; }
  make install >install.log 2>&1 || { tail -20 install.log >&2; exit 1; }
)

rm -rf "$prefix"
mv "$work/install" "$prefix"
echo "$prefix"
