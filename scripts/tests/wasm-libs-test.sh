#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/wasm-libs.sh builds the picture libraries for WebAssembly from the
# sources of the installed native ones. This runs it, checks the prefix it
# prints, builds wasm-libs-probe.c against that prefix with emcc and against
# the native -dev packages with gcc, and runs both: each library must report
# the upstream version of its native package, and the two runs must print the
# same lines (the same bytes written, the same samples read back, the same
# errors), as the web page has to decode as the native front end does. A
# second run of the script must hand back the same prefix from its cache.
#   wasm-libs-test.sh
set -euo pipefail
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
source "$here/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The upstream version of an installed package, without Debian's
# repack suffix (zlib's 1:1.2.13.dfsg-1 is zlib 1.2.13).
native_upstream() {
  local version
  version=$(dpkg-query -W -f='${Version}' "$1")
  version=${version#*:}
  version=${version%-*}
  sed -E 's/[.+~](dfsg|ds)[0-9]*$//' <<<"$version"
}

# Whether FILE has the line LINE; when not, says which line of its kind it has.
has_line() {
  local file=$1 line=$2 kind=$3
  grep -qxF -- "$line" "$file" && return 0
  echo "  expected: $line" >&2
  echo "  found:    $(grep -m1 -- "^$kind " "$file" || echo nothing)" >&2
  return 1
}

status=0
bash "$here/../wasm-libs.sh" >"$work/prefix" 2>"$work/build.log" || status=$?
if [ "$status" -ne 0 ]; then
  tail -40 "$work/build.log" >&2
  check "wasm-libs.sh builds the libraries" false
  checks_done || exit
fi
prefix=$(cat "$work/prefix")
check "wasm-libs.sh prints one line, the prefix, on stdout" test "$(wc -l <"$work/prefix")" -eq 1 -a -d "$prefix"

for file in lib/libjpeg.a lib/libz.a lib/libpng16.a lib/libpng.a lib/libgif.a lib/libwebp.a lib/libwebpdemux.a \
  include/webp/decode.h include/webp/demux.h include/jpeglib.h include/jconfig.h include/jmorecfg.h include/jerror.h include/zlib.h include/zconf.h \
  include/png.h include/pngconf.h include/pnglibconf.h include/gif_lib.h versions.txt emscripten.env; do
  check "the prefix has $file" test -s "$prefix/$file"
done
for name in libjpeg-turbo zlib libpng giflib libwebp; do
  check "the prefix has the licence of $name" test -n "$(find "$prefix/licenses/$name" -type f -size +0 2>/dev/null)"
done
# Each archive holds WebAssembly objects ("\0asm"), not ones for this machine.
for archive in libjpeg libz libpng16 libgif libwebp libwebpdemux; do
  emar t "$prefix/lib/$archive.a" >"$work/members"
  emar p "$prefix/lib/$archive.a" "$(head -1 "$work/members")" >"$work/member"
  magic=$(head -c4 "$work/member" | od -An -tx1 | tr -d ' \n')
  check "lib/$archive.a holds WebAssembly objects" test "$magic" = 0061736d
done

declare -A dev_package=([libjpeg-turbo]=libjpeg62-turbo-dev [zlib]=zlib1g-dev [libpng]=libpng-dev [giflib]=libgif-dev
                        [libwebp]=libwebp-dev)
declare -A upstream
for name in "${!dev_package[@]}"; do
  upstream[$name]=$(native_upstream "${dev_package[$name]}")
  built=$(awk -v name="$name" '$1 == name { print $2 }' "$prefix/versions.txt")
  built=${built#*:}
  built=$(sed -E 's/[.+~](dfsg|ds)[0-9]*$//' <<<"${built%-*}")
  check "versions.txt names $name at the upstream version of ${dev_package[$name]} (${upstream[$name]})" \
    test "$built" = "${upstream[$name]}"
done

# The build against the prefix uses the environment the prefix names.
set -a
# shellcheck source=/dev/null
source "$prefix/emscripten.env"
set +a
check "emscripten.env names an emscripten cache that is there" test -d "${EM_CACHE:-/nonexistent}/sysroot"

probe=$here/wasm-libs-probe.c
flags=(-std=c11 -O2 -Wall -Wextra -Werror)
# One file, the .wasm inside the .js: the loader of a separate .wasm fetches it
# with node's fetch(), which cannot read a file path.
if emcc "${flags[@]}" -I"$prefix/include" "$probe" -L"$prefix/lib" -ljpeg -lpng16 -lz -lgif -lwebpdemux -lwebp \
     -sSINGLE_FILE=1 -o "$work/probe.js" 2>"$work/emcc.log"; then
  check "the probe links against the prefix" true
else
  cat "$work/emcc.log" >&2
  check "the probe links against the prefix" false
fi
if gcc "${flags[@]}" "$probe" -ljpeg -lpng16 -lz -lgif -lwebpdemux -lwebp -o "$work/probe-native" 2>"$work/gcc.log"; then
  check "the probe links against the native libraries" true
else
  cat "$work/gcc.log" >&2
  check "the probe links against the native libraries" false
fi

if [ -f "$work/probe.js" ] && [ -x "$work/probe-native" ]; then
  status=0
  node "$work/probe.js" >"$work/wasm.out" 2>"$work/wasm.err" || status=$?
  [ "$status" -eq 0 ] || cat "$work/wasm.out" "$work/wasm.err" >&2
  check "the probe runs in node and its checks pass" test "$status" -eq 0
  status=0
  "$work/probe-native" >"$work/native.out" 2>"$work/native.err" || status=$?
  [ "$status" -eq 0 ] || cat "$work/native.out" "$work/native.err" >&2
  check "the probe runs natively and its checks pass" test "$status" -eq 0

  check "zlib in the prefix reports version ${upstream[zlib]}" \
    has_line "$work/wasm.out" "zlib ${upstream[zlib]}" zlib
  check "libpng in the prefix reports version ${upstream[libpng]}" \
    has_line "$work/wasm.out" "libpng ${upstream[libpng]} number $(awk -F. '{ printf "%d%02d%02d", $1, $2, $3 }' <<<"${upstream[libpng]}")" libpng
  check "libjpeg-turbo in the prefix is ${upstream[libjpeg-turbo]} with the libjpeg 6.2 API" \
    has_line "$work/wasm.out" "libjpeg-turbo ${upstream[libjpeg-turbo]} api 62 table \"6b  27-Mar-1998\"" libjpeg-turbo
  check "giflib in the prefix is version ${upstream[giflib]}" \
    has_line "$work/wasm.out" "giflib ${upstream[giflib]}" giflib
  check "libwebp in the prefix is version ${upstream[libwebp]}" \
    has_line "$work/wasm.out" "libwebp ${upstream[libwebp]}" libwebp
  check "giflib in the prefix refuses what is not a GIF" \
    grep -q '^gif not-a-gif error ' "$work/wasm.out"
  if diff -u "$work/native.out" "$work/wasm.out" >"$work/diff"; then
    check "the libraries in the prefix write and read as the native ones do" true
  else
    cat "$work/diff" >&2
    check "the libraries in the prefix write and read as the native ones do" false
  fi
fi

# A second run takes the prefix from the cache: the same folder, not rebuilt.
before=$(stat -c '%i %Y' "$prefix/versions.txt")
again=$(bash "$here/../wasm-libs.sh" 2>"$work/again.log")
check "a second run prints the same prefix" test "$again" = "$prefix"
check "a second run builds nothing" test "$(stat -c '%i %Y' "$prefix/versions.txt")" = "$before" -a ! -s "$work/again.log"

checks_done
