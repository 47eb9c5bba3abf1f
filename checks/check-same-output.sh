#!/usr/bin/env bash
# Two builds of the Linux front end must give the same bytes: run both on the
# same pictures and settings and compare every output.
#   check-same-output.sh GLYPHORA_UNDER_TEST GLYPHORA_REFERENCE
# The pictures have the proportions (height to width) whose rows depend on the
# ratio being held in single precision: 7:10 (640 x 448 among them), 9:10, 7:5,
# and 3:4 and 4:3; each is converted at every line width from 20 to 160. The
# built-in sample is converted at 20, 61, 100 and 160 characters, also with a
# correction, inverted and in code page 932.
set -euo pipefail
tested=$1
reference=$2
for program in "$tested" "$reference"; do
  if [ ! -x "$program" ]; then
    echo "FAIL: $program is missing; build it first (cmake --build --preset native)"
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A 24-bit BMP of W x H pixels with a pattern that uses every density level.
write_bmp() {
  perl -e '
    my ($w, $h, $file) = @ARGV;
    my $stride = ($w * 3 + 3) & ~3;
    my $size = 54 + $stride * $h;
    open(my $out, ">:raw", $file) or die "$file: $!";
    print $out pack("A2 V v v V", "BM", $size, 0, 0, 54);
    print $out pack("V V V v v V V V V V V", 40, $w, $h, 1, 24, 0, $stride * $h, 2835, 2835, 0, 0);
    for my $y (reverse 0 .. $h - 1) {       # bottom-up rows
      my $row = "";
      for my $x (0 .. $w - 1) {
        my $r = int(255 * $x / $w);
        my $g = int(255 * $y / $h);
        my $b = ($x * 37 + $y * 11) % 256;
        $row .= pack("C3", $b, $g, $r);
      }
      print $out $row, "\0" x ($stride - 3 * $w);
    }
    close($out) or die "$file: $!";
  ' "$@"
}

failures=0
cases=0
# compare NAME ARGS...: runs both programs with ARGS, output to files.
compare() {
  local name=$1
  shift
  cases=$((cases + 1))
  if ! "$tested" "$@" -o "$work/tested.txt" 2>"$work/tested.err"; then
    echo "FAIL: $name: $tested failed: $(cat "$work/tested.err")"
    failures=$((failures + 1))
    return
  fi
  "$reference" "$@" -o "$work/reference.txt" 2>/dev/null
  if ! cmp -s "$work/tested.txt" "$work/reference.txt"; then
    echo "FAIL: $name: outputs differ"
    echo "  tested:    $(head -c 200 "$work/tested.txt" | head -n 1)"
    echo "  reference: $(head -c 200 "$work/reference.txt" | head -n 1)"
    failures=$((failures + 1))
  fi
}

for size in 640x448 100x70 100x90 50x70 80x60 60x80; do
  width=${size%x*}
  height=${size#*x}
  picture="$work/picture-$size.bmp"
  write_bmp "$width" "$height" "$picture"
  for n in $(seq 20 160); do
    compare "$size at $n" -w "$n" "$picture"
  done
done

for n in 20 61 100 160; do
  compare "the sample at $n" -w "$n"
  compare "the sample at $n, correction 7, inverted" -w "$n" -c 7 -n
  compare "the sample at $n, correction -30, code page 932" -w "$n" -c -30 --encoding cp932
done

if [ "$failures" -gt 0 ]; then
  echo "FAIL: $failures of $cases conversions differ"
  exit 1
fi
echo "PASS: $cases conversions give the same bytes"
