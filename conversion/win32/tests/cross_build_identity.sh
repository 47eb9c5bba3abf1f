#!/usr/bin/env bash
# The Linux front end and the Windows program give the same rows of text art for
# the same BMP or GIF picture (the header lines differ only by how the path is
# written), interlaced GIFs and GIFs whose first frame is smaller than their
# logical screen among them. Run by ctest in the windows build, inside the Wine
# rig's session.
#   cross_build_identity.sh LINUX_GLYPHORA RIG PREFIX RENDER_EXE FIXTURES_DIR
set -euo pipefail
cli=$1 rig=$2 prefix=$3 render=$4 fixtures=$5

if [ ! -x "$cli" ]; then
  echo "the native build's glyphora is missing: $cli (build the native preset first)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

failures=0
for picture in quad-64x48.bmp quad-64x48.gif coords-200x150.bmp framed-24x12-on-48x40.gif interlaced-64x48.gif; do
  for width in 20 61 160; do
    "$cli" -w "$width" --encoding cp932 -o "$work/linux.txt" "$fixtures/$picture"
    "$rig" --prefix "$prefix" "$render" "$(windows_path "$fixtures/$picture")" "$width" \
      "$(windows_path "$work/windows.txt")"
    if cmp -s <(tail -n +2 "$work/linux.txt") <(tail -n +2 "$work/windows.txt"); then
      echo "same text: $picture at $width ($(wc -l <"$work/linux.txt") lines)"
    else
      echo "DIFFERENT text: $picture at $width" >&2
      diff <(tail -n +2 "$work/linux.txt" | iconv -f CP932 -t UTF-8) \
           <(tail -n +2 "$work/windows.txt" | iconv -f CP932 -t UTF-8) | head -10 >&2 || true
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ]
