#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds static WebAssembly archives of the picture libraries the native
# readers use (libjpeg-turbo, zlib, libpng, giflib and libwebp) and prints the
# folder they are installed in.
#
# The web page has to decode a picture exactly as the native front end does,
# so each library is built from Debian's own source package at the version of
# the installed native -dev package, with Debian's patches applied as
# `apt-get source` unpacks them. When the archive no longer carries that exact
# revision (a point release or a security update has replaced it), the newest
# revision of the same upstream version is built instead and a note says so on
# stderr; versions.txt records what was built.
#
# The sources come from Debian's archive through apt, which checks them
# against the archive's signed index; a private source list keeps the machine's
# apt settings as they are. The result is cached outside the checkout, keyed by
# this script, the versions of the native packages and the compiler, and built
# in a scratch folder first, so that an interrupted build never leaves a
# half-made prefix behind.
#   wasm-libs.sh   -> prints the prefix:
#     lib/libjpeg.a lib/libz.a lib/libpng16.a (and libpng.a) lib/libgif.a
#     lib/libwebp.a lib/libwebpdemux.a
#     include/ jpeglib.h jconfig.h jmorecfg.h jerror.h zlib.h zconf.h
#              png.h pngconf.h pnglibconf.h gif_lib.h webp/decode.h webp/demux.h ...
#     licenses/<library>/   the licence files of each library
#     versions.txt          "<library> <Debian version>", one line each
#     emscripten.env        the environment a build against the prefix uses
set -euo pipefail
script=$(readlink -f "${BASH_SOURCE[0]}")

# Debian's emscripten runs its JavaScript tools with Debian's node modules
# (acorn and the like), which live outside node's default search path.
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten ships every system library prebuilt in
# /usr/share/emscripten/cache, and its configuration marks that cache frozen:
# emcc only reads it, so it serves root and every other user alike, and never
# writes a cache of its own (not even ~/.emscripten_cache). Pointing EM_CACHE
# at a writable, empty folder would break every link, since a frozen cache is
# never filled in; so the frozen one is named here, over any EM_CACHE the
# caller's environment may carry. emscripten.env in the prefix holds the same.
export EM_CACHE=/usr/share/emscripten/cache

# Each library: its name in the prefix, Debian's source package, and the native
# -dev package whose version it follows. zlib comes before libpng, which is
# built against it.
names=(libjpeg-turbo zlib libpng giflib libwebp)
declare -A source_package=([libjpeg-turbo]=libjpeg-turbo [zlib]=zlib [libpng]=libpng1.6 [giflib]=giflib [libwebp]=libwebp)
declare -A dev_package=([libjpeg-turbo]=libjpeg62-turbo-dev [zlib]=zlib1g-dev [libpng]=libpng-dev [giflib]=libgif-dev
                        [libwebp]=libwebp-dev)
declare -A installed
for name in "${names[@]}"; do
  installed[$name]=$(dpkg-query -W -f='${Version}' "${dev_package[$name]}") ||
    { echo "wasm-libs: ${dev_package[$name]} is not installed" >&2; exit 1; }
done

# emcc's version is read whole: cut short by head, emcc (a Python program) can
# fail on the broken pipe, and the key with it.
compiler=$(emcc --version)
key=$( {
  cat "$script"
  for name in "${names[@]}"; do echo "$name ${installed[$name]}"; done
  head -1 <<<"$compiler"
} | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/glyphora
prefix=$cache/wasm-libs-$key

if [ -f "$prefix/versions.txt" ] && [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/lib/libz.a" ] &&
   [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/lib/libgif.a" ] && [ -f "$prefix/lib/libwebp.a" ] &&
   [ -f "$prefix/lib/libwebpdemux.a" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/wasm-libs-build.XXXXXX")
# An interrupted build ends the step that is running, with all it started,
# before its scratch folder goes: a compiler left running would write into the
# folder again after it was removed.
step_pid=""
cleanup() {
  [ -z "$step_pid" ] || { kill -TERM -- "-$step_pid" 2>/dev/null || true; wait "$step_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
install=$work/install
mkdir -p "$install/lib" "$install/include" "$install/licenses" "$work/logs"

# The upstream version within a Debian version: no epoch, no Debian revision.
upstream_of() {
  local version=${1#*:}
  echo "${version%-*}"
}

# apt with a source list of its own: only deb-src, only this download. The
# security archive is listed too, for the revisions that only it carries. Its
# index and downloads live in the scratch folder, so apt needs no root here:
# the script runs as any user, with no sudo.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
cat >"$apt_dir/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
# As root, apt would hand its downloads to the _apt user, who cannot write in
# the scratch folder under root's home; so they stay with the caller.
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=$(id -un)"
)
echo "wasm-libs: reading the archive's index of sources" >&2
apt-get "${apt_options[@]}" update -qq >&2

# The revisions of SOURCE that the archive lists with the same upstream version
# as WANTED, newest first, WANTED itself first of all when it is there.
candidates() {
  local source=$1 wanted=$2 listed=() sorted=() version i
  mapfile -t listed < <(apt-cache "${apt_options[@]}" showsrc "$source" 2>/dev/null |
    awk -v source="$source" '/^Package: / { take = ($2 == source) } take && /^Version: / { print $2 }' | sort -u)
  for version in "${listed[@]}"; do
    [ "$(upstream_of "$version")" = "$(upstream_of "$wanted")" ] || continue
    [ "$version" != "$wanted" ] || continue
    # Insertion in Debian's own version order, newest first.
    for ((i = 0; i < ${#sorted[@]}; i++)); do
      dpkg --compare-versions "$version" gt "${sorted[$i]}" && break
    done
    sorted=("${sorted[@]:0:$i}" "$version" "${sorted[@]:$i}")
  done
  for version in "${listed[@]}"; do
    [ "$version" != "$wanted" ] || { echo "$wanted"; break; }
  done
  printf '%s\n' "${sorted[@]}"
}

# Fetches and unpacks the source of library NAME into $work/src/NAME, with
# Debian's patches applied, and records the revision in built[NAME]. A revision
# that the index lists but the archive cannot hand over is passed by for the
# next one.
declare -A built
fetch() {
  local name=$1 source=${source_package[$1]} wanted=${installed[$1]} version dir
  local log=$work/logs/$name-source.log
  dir=$work/src/$name
  while read -r version; do
    [ -n "$version" ] || continue
    rm -rf "$dir" && mkdir -p "$dir"
    echo "wasm-libs: fetching the source of $source $version" >&2
    if (cd "$dir" && apt-get "${apt_options[@]}" source -qq "$source=$version" </dev/null >>"$log" 2>&1); then
      [ "$version" = "$wanted" ] ||
        echo "wasm-libs: the archive no longer has $source $wanted (that of ${dev_package[$name]}); built $version, of the same upstream version" >&2
      built[$name]=$version
      return 0
    fi
  done < <(candidates "$source" "$wanted")
  [ -f "$log" ] && tail -20 "$log" >&2
  echo "wasm-libs: no source of $source at upstream version $(upstream_of "$wanted") could be fetched" >&2
  exit 1
}

# The folder that `apt-get source` unpacked in $work/src/NAME.
unpacked() {
  local dir
  dir=$(find "$work/src/$1" -mindepth 1 -maxdepth 1 -type d -print -quit)
  [ -n "$dir" ] || { echo "wasm-libs: the source of $1 did not unpack" >&2; exit 1; }
  echo "$dir"
}

for name in "${names[@]}"; do fetch "$name"; done

# Runs a build step with its output in a log, whose end is shown if it fails. The
# step runs in a process group of its own (setsid), which cleanup ends whole.
step() {
  local log=$work/logs/$1; shift
  setsid "$@" >"$log" 2>&1 </dev/null &
  step_pid=$!
  wait "$step_pid" || { tail -40 "$log" >&2; echo "wasm-libs: failed: $*" >&2; exit 1; }
  step_pid=""
}
jobs=$(nproc)
# CMake runs its probe programs (libjpeg-turbo's size of size_t, for one) with
# node. emcmake would name node with --experimental-wasm-threads, an option
# today's node refuses, so that every probe fails and its answer is garbage; and
# the loader emcc writes fetches its .wasm with fetch() when there is one, which
# node 18 and later have but which cannot read a file path. Hence node as it
# is, without its fetch().
emulator="$(command -v node);--no-experimental-fetch"
# Nothing of the caller's native compiler flags belongs in a WebAssembly build.
unset CFLAGS CPPFLAGS LDFLAGS CXXFLAGS

# zlib, with the configure script Debian builds it with and -O3, as Debian
# does; configure writes the zconf.h that goes with the archive.
echo "wasm-libs: building zlib ${built[zlib]}" >&2
src=$(unpacked zlib)
step zlib-configure env -C "$src" CFLAGS="-O3" emconfigure ./configure --static --prefix="$install"
step zlib-make emmake make -C "$src" -j"$jobs" libz.a
cp "$src/libz.a" "$install/lib/"
cp "$src/zlib.h" "$src/zconf.h" "$install/include/"
mkdir -p "$install/licenses/zlib"
cp "$src/LICENSE" "$install/licenses/zlib/" 2>/dev/null || cp "$src/README" "$install/licenses/zlib/"
cp "$src/debian/copyright" "$install/licenses/zlib/debian-copyright"

# libjpeg-turbo with the libjpeg 6.2 API, the arithmetic coder and the memory
# source and destination, as Debian's libjpeg62-turbo has them; no SIMD (there
# is none for WebAssembly) and no TurboJPEG API. Its release build turns -O2
# into -O3 by itself, so -O3 is named here.
echo "wasm-libs: building libjpeg-turbo ${built[libjpeg-turbo]}" >&2
src=$(unpacked libjpeg-turbo)
step jpeg-cmake emcmake cmake -S "$src" -B "$work/build/jpeg" -G "Unix Makefiles" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O3 -DNDEBUG" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=0 -DREQUIRE_SIMD=0 \
  -DWITH_JPEG7=0 -DWITH_JPEG8=0 -DWITH_12BIT=0 -DWITH_ARITH_DEC=1 -DWITH_ARITH_ENC=1 \
  -DWITH_MEM_SRCDST=1 -DWITH_TURBOJPEG=0 -DWITH_JAVA=0
# Of the answers its probe programs give, the size of size_t shapes the code
# (the width of the Huffman coder's bit buffer): WebAssembly's has 4 bytes.
grep -Eq '^#define SIZEOF_SIZE_T +4$' "$work/build/jpeg/jconfigint.h" ||
  { echo "wasm-libs: libjpeg-turbo's configuration found no 4-byte size_t (did its probes run?)" >&2; exit 1; }
step jpeg-make cmake --build "$work/build/jpeg" --target jpeg-static -j "$jobs"
cp "$work/build/jpeg/libjpeg.a" "$install/lib/"
cp "$work/build/jpeg/jconfig.h" "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$install/include/"
mkdir -p "$install/licenses/libjpeg-turbo"
cp "$src/LICENSE.md" "$src/README.ijg" "$install/licenses/libjpeg-turbo/"
cp "$src/debian/copyright" "$install/licenses/libjpeg-turbo/debian-copyright"

# libpng against the zlib above, without the hand-written SIMD filters, and
# only the library: no tests, no tools.
echo "wasm-libs: building libpng ${built[libpng]}" >&2
src=$(unpacked libpng)
step png-cmake emcmake cmake -S "$src" -B "$work/build/png" -G "Unix Makefiles" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF \
  -DZLIB_LIBRARY="$install/lib/libz.a" -DZLIB_INCLUDE_DIR="$install/include"
step png-make cmake --build "$work/build/png" --target png_static -j "$jobs"
cp "$work/build/png/libpng16.a" "$install/lib/"
ln -s libpng16.a "$install/lib/libpng.a"
cp "$src/png.h" "$src/pngconf.h" "$work/build/png/pnglibconf.h" "$install/include/"
mkdir -p "$install/licenses/libpng"
cp "$src/LICENSE" "$install/licenses/libpng/"
cp "$src/debian/copyright" "$install/licenses/libpng/debian-copyright"

# giflib's own Makefile, for its library only; its flags lose -fPIC, which
# would make position-independent objects for a program that is not.
echo "wasm-libs: building giflib ${built[giflib]}" >&2
src=$(unpacked giflib)
step gif-make emmake make -C "$src" -j"$jobs" libgif.a CC=emcc AR=emar CFLAGS="-std=gnu99 -Wall -O2"
cp "$src/libgif.a" "$install/lib/"
cp "$src/gif_lib.h" "$install/include/"
mkdir -p "$install/licenses/giflib"
cp "$src/COPYING" "$install/licenses/giflib/"
cp "$src/debian/copyright" "$install/licenses/giflib/debian-copyright"

# libwebp's decoder and its demuxer (animations), through its CMake build:
# no tools, no threads (the module has none), and none of the SIMD code, which
# WebAssembly's compiler would otherwise take from the SSE2 and SSE4.1
# versions through emscripten's emulation of those headers; libwebp's plain C
# versions decode to the same pixels.
echo "wasm-libs: building libwebp ${built[libwebp]}" >&2
src=$(unpacked libwebp)
step webp-cmake emcmake cmake -S "$src" -B "$work/build/webp" -G "Unix Makefiles" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DBUILD_SHARED_LIBS=OFF \
  -DWEBP_ENABLE_SIMD=OFF -DWEBP_USE_THREAD=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
  -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
  -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF \
  -DWEBP_BUILD_LIBWEBPMUX=OFF
step webp-make cmake --build "$work/build/webp" --target webp webpdemux -j "$jobs"
cp "$work/build/webp/libwebp.a" "$work/build/webp/libwebpdemux.a" "$install/lib/"
mkdir -p "$install/include/webp"
cp "$src/src/webp/decode.h" "$src/src/webp/demux.h" "$src/src/webp/mux_types.h" "$src/src/webp/types.h" \
  "$install/include/webp/"
mkdir -p "$install/licenses/libwebp"
cp "$src/COPYING" "$src/PATENTS" "$install/licenses/libwebp/"
cp "$src/debian/copyright" "$install/licenses/libwebp/debian-copyright"

for name in "${names[@]}"; do echo "$name ${built[$name]}"; done >"$install/versions.txt"
cat >"$install/emscripten.env" <<EOF
EM_CACHE=$EM_CACHE
NODE_PATH=$NODE_PATH
EOF

rm -rf "$prefix"
mv "$install" "$prefix"
echo "$prefix"
