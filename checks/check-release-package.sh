#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the release package: it holds exactly glyphora.exe, glyphora.txt,
# LICENSE.txt and THIRD-PARTY.txt; the program is a 32-bit Windows program
# whose version block says VERSION; the readme is code page 932 text and the
# licence and the third-party notices are the source's LICENSE and
# THIRD-PARTY.md, all with CR LF line ends; the notices hold what the
# licences of the code linked into glyphora.exe ask to travel with it, and
# the readme points to both files.
#   check-release-package.sh PACKAGE.zip VERSION
set -euo pipefail
package=$1
version=$2
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ ! -f "$package" ]; then
  echo "FAIL: $package is missing; write it first (bash scripts/package.sh)"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=()

entries=$(unzip -Z1 "$package" | LC_ALL=C sort | tr '\n' ' ')
[ "$entries" = "LICENSE.txt THIRD-PARTY.txt glyphora.exe glyphora.txt " ] ||
  failures+=("the package holds '$entries', not exactly glyphora.exe, glyphora.txt, LICENSE.txt and THIRD-PARTY.txt")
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

# The text files: CR LF line ends throughout, as Notepad wants them. Every LF
# follows a CR and every CR precedes an LF (code page 932 never uses these
# bytes inside a character).
for name in glyphora.txt LICENSE.txt THIRD-PARTY.txt; do
  [ -f "$work/$name" ] || continue
  lone=$(perl -e 'open(my $f, "<:raw", $ARGV[0]) or die; local $/; my $b = <$f>;
                  my $n = () = $b =~ /\r(?!\n)|(?<!\r)\n/g; print $n' "$work/$name")
  [ "$lone" = 0 ] || failures+=("$name has $lone line ends that are not CR LF")
  tail -c 2 "$work/$name" | od -An -c | grep -q '\\r  *\\n' || failures+=("$name does not end with CR LF")
done

readme="$work/glyphora.txt"
if [ -f "$readme" ]; then
  if ! iconv -f CP932 -t UTF-8 "$readme" >"$work/readme-utf8.txt" 2>/dev/null; then
    failures+=("glyphora.txt is not valid code page 932 text")
  fi
  grep -q "Ver\.$version" "$readme" || failures+=("glyphora.txt does not name version $version")
fi

# The licence and the notices are the source's files, in Notepad's line ends,
# and ASCII, which reads the same in every code page.
for pair in LICENSE:LICENSE.txt THIRD-PARTY.md:THIRD-PARTY.txt; do
  packaged="$work/${pair#*:}"
  [ -f "$packaged" ] || continue
  ! LC_ALL=C grep -q '[^[:print:][:space:]]' "$packaged" || failures+=("${pair#*:} holds characters outside ASCII")
  cmp -s <(LC_ALL=C sed 's/$/\r/' "$source_dir/${pair%%:*}") "$packaged" ||
    failures+=("${pair#*:} is not ${pair%%:*} with CR LF line ends")
done
# What must travel with glyphora.exe, and the readme's pointers to it (read in
# UTF-8).
while IFS='|' read -r name text what; do
  file=$work/$name
  [ "$name" != glyphora.txt ] || file=$work/readme-utf8.txt
  [ -f "$file" ] || continue
  grep -qF "$text" "$file" || failures+=("$name lacks $what ('$text')")
done <<EOF_NOTICES
LICENSE.txt|Copyright (c) 2026 The Glyphora developers|Glyphora's copyright notice
LICENSE.txt|Permission is hereby granted, free of charge|the MIT licence's grant
THIRD-PARTY.txt|MinGW-w64 runtime licensing|the mingw-w64 runtime's notices
THIRD-PARTY.txt|Copyright (c) 2009, 2010, 2011, 2012, 2013 by the mingw-w64 project|the mingw-w64 project's notice
THIRD-PARTY.txt|Copyright (C) 1997, 1998, 1999, 2000, 2001 by Lucent Technologies|the notice of gdtoa, which printf uses
THIRD-PARTY.txt|GCC RUNTIME LIBRARY EXCEPTION|libgcc's licence exception
THIRD-PARTY.txt|Chelsea the cat|the sample picture's source
THIRD-PARTY.txt|CC0 1.0 Universal|the sample picture's licence
glyphora.txt|LICENSE.txt|a pointer to the licence
glyphora.txt|THIRD-PARTY.txt|a pointer to the third-party notices
EOF_NOTICES

if [ "${#failures[@]}" -gt 0 ]; then
  printf 'FAIL: %s\n' "${failures[@]}"
  exit 1
fi
echo "PASS: $package holds glyphora.exe (32-bit, version $version), glyphora.txt (code page 932), LICENSE.txt and THIRD-PARTY.txt (CR LF), with the notices glyphora.exe needs"
