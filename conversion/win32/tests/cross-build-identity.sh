#!/usr/bin/env bash
# The Linux front end and the Windows program give the same rows of text art for
# the same BMP or GIF picture (the header lines differ only by how the path is
# written), for every case of testing/cross_build_cases.txt.
#
#   cross-build-identity.sh LINUX_GLYPHORA RIG PREFIX RENDER_EXE FIXTURES_DIR
#       renders each case with RENDER_EXE under the Wine rig, then compares; run
#       by ctest in the windows build, inside the rig's session.
#   cross-build-identity.sh --compare LINUX_GLYPHORA RENDERED_DIR FIXTURES_DIR
#       compares with renderings made elsewhere (the 32-bit test machine of
#       testing/guest/), named PICTURE-WIDTH.txt.
set -euo pipefail
cases="$(dirname "${BASH_SOURCE[0]}")/../../../testing/cross_build_cases.txt"

if [ "${1:-}" = "--compare" ]; then
  cli=$2 rendered=$3 fixtures=$4 rig="" prefix="" render=""
else
  cli=$1 rig=$2 prefix=$3 render=$4 fixtures=$5
fi

if [ ! -x "$cli" ]; then
  echo "the native build's glyphora is missing: $cli (build the native preset first)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

if [ -n "$render" ]; then
  rendered="$work/rendered"
  mkdir -p "$rendered"
  # The renderer's output goes through a file: Wine may start a helper process
  # of the session (the desktop, a service) on behalf of the first program that
  # needs it, and that helper keeps the program's output open for as long as
  # the session lives; ctest would wait on it until its timeout.
  log="$work/render.log"
  while read -r picture width; do
    if ! "$rig" --prefix "$prefix" "$render" "$(windows_path "$fixtures/$picture")" "$width" \
        "$(windows_path "$rendered/$picture-$width.txt")" </dev/null >"$log" 2>&1; then
      echo "the renderer failed on $picture at $width:" >&2
      cat "$log" >&2
      exit 1
    fi
  done < <(grep -v '^#' "$cases")
fi

failures=0
while read -r picture width; do
  "$cli" -w "$width" --encoding cp932 -o "$work/linux.txt" "$fixtures/$picture"
  windows="$rendered/$picture-$width.txt"
  if [ ! -f "$windows" ]; then
    echo "MISSING rendering: $windows" >&2
    failures=$((failures + 1))
  elif cmp -s <(tail -n +2 "$work/linux.txt") <(tail -n +2 "$windows"); then
    echo "same text: $picture at $width ($(wc -l <"$work/linux.txt") lines)"
  else
    echo "DIFFERENT text: $picture at $width" >&2
    diff <(tail -n +2 "$work/linux.txt" | iconv -f CP932 -t UTF-8) \
         <(tail -n +2 "$windows" | iconv -f CP932 -t UTF-8) | head -10 >&2 || true
    failures=$((failures + 1))
  fi
done < <(grep -v '^#' "$cases")
[ "$failures" -eq 0 ]
