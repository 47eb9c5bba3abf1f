#!/usr/bin/env bash
# Checks the release package: it holds exactly glyphora.exe and glyphora.txt,
# the program is a 32-bit Windows program whose version block says VERSION, and
# the readme is code page 932 text with CR LF line ends.
#   release_package.sh PACKAGE.zip VERSION
set -euo pipefail
package=$1
version=$2

if [ ! -f "$package" ]; then
  echo "FAIL: $package is missing; write it first (bash scripts/package.sh)"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=()

entries=$(unzip -Z1 "$package" | sort | tr '\n' ' ')
[ "$entries" = "glyphora.exe glyphora.txt " ] ||
  failures+=("the package holds '$entries', not exactly glyphora.exe and glyphora.txt")
unzip -q -d "$work" "$package"

exe="$work/glyphora.exe"
if [ -f "$exe" ]; then
  # PE signature, then the machine field: 0x14c is i386.
  machine=$(perl -e 'open(my $f, "<:raw", $ARGV[0]) or die; local $/; my $b = <$f>;
                     my $pe = unpack("V", substr($b, 0x3c, 4));
                     print substr($b, $pe, 4) eq "PE\0\0" ? sprintf("%x", unpack("v", substr($b, $pe + 4, 2))) : "none"' "$exe")
  [ "$machine" = 14c ] || failures+=("glyphora.exe is not a 32-bit (i386) Windows program (machine $machine)")
  # The fixed part of the version block follows its signature 0xFEEF04BD.
  file_version=$(perl -e 'open(my $f, "<:raw", $ARGV[0]) or die; local $/; my $b = <$f>;
                          my $at = index($b, pack("V", 0xFEEF04BD));
                          exit 1 if $at < 0;
                          my ($ms, $ls) = unpack("V V", substr($b, $at + 8, 8));
                          printf "%d.%d.%d", $ms >> 16, $ms & 0xFFFF, $ls >> 16' "$exe") || file_version=none
  [ "$file_version" = "$version" ] || failures+=("glyphora.exe has version $file_version, not $version")
fi

readme="$work/glyphora.txt"
if [ -f "$readme" ]; then
  if ! iconv -f CP932 -t UTF-8 "$readme" >"$work/readme-utf8.txt" 2>/dev/null; then
    failures+=("glyphora.txt is not valid code page 932 text")
  fi
  # Every LF follows a CR and every CR precedes an LF (code page 932 never uses
  # these bytes inside a character).
  lone=$(perl -e 'open(my $f, "<:raw", $ARGV[0]) or die; local $/; my $b = <$f>;
                  my $n = () = $b =~ /\r(?!\n)|(?<!\r)\n/g; print $n' "$readme")
  [ "$lone" = 0 ] || failures+=("glyphora.txt has $lone line ends that are not CR LF")
  tail -c 2 "$readme" | od -An -c | grep -q '\\r  *\\n' || failures+=("glyphora.txt does not end with CR LF")
  grep -q "Ver\.$version" "$readme" || failures+=("glyphora.txt does not name version $version")
fi

if [ "${#failures[@]}" -gt 0 ]; then
  printf 'FAIL: %s\n' "${failures[@]}"
  exit 1
fi
echo "PASS: $package holds glyphora.exe (32-bit, version $version) and glyphora.txt (code page 932, CR LF)"
