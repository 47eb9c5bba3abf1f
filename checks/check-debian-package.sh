#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package of the Linux front end: its control fields (no
# dependencies: the program is static), exactly the files it should hold, its
# licence and credits (the copyright file and the third-party notices, a
# credit for every source package the static program holds, one maintainer
# address throughout), lintian, the manual pages' lint, and the program run
# from the unpacked package: its version, its output against the build's
# program, its Japanese messages found beside it, and its bash completion.
#   check-debian-package.sh PACKAGE.deb VERSION [REFERENCE_PROGRAM]
set -euo pipefail
package=$1
version=$2
reference=${3:-}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ ! -f "$package" ]; then
  echo "FAIL: $package is missing; write it first (bash scripts/package.sh)"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=()

# Control fields.
field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = glyphora ] || failures+=("the package is named '$(field Package)', not glyphora")
[ "$(field Version)" = "$version-1" ] || failures+=("the package's version is '$(field Version)', not $version-1")
[ "$(field Architecture)" = amd64 ] || failures+=("the package is for '$(field Architecture)', not amd64")
for relation in Depends Pre-Depends Recommends; do
  [ -z "$(field "$relation")" ] || failures+=("the package has $relation: $(field "$relation"); the program is static")
done

# Exactly these files.
expected="./usr/bin/glyphora
./usr/share/bash-completion/completions/glyphora
./usr/share/doc/glyphora/THIRD-PARTY.md.gz
./usr/share/doc/glyphora/changelog.Debian.gz
./usr/share/doc/glyphora/copyright
./usr/share/lintian/overrides/glyphora
./usr/share/locale/ja/LC_MESSAGES/glyphora.mo
./usr/share/man/ja/man1/glyphora.1.gz
./usr/share/man/man1/glyphora.1.gz"
held=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sort)
while read -r missing; do
  [ -z "$missing" ] || failures+=("the package lacks $missing")
done < <(comm -23 <(echo "$expected") <(echo "$held"))
while read -r extra; do
  [ -z "$extra" ] || failures+=("the package holds $extra, which it should not")
done < <(comm -13 <(echo "$expected") <(echo "$held"))

# Licence and credits. The copyright file is read by paragraphs (DEP-5), each
# found by its first line: "Files: PATTERN" gives that pattern's copyright and
# licence, "License: NAME" alone the licence's text.
packaged() { dpkg-deb --fsys-tarfile "$package" | tar -xO "./usr/share/doc/glyphora/$1" 2>/dev/null || true; }
copyright=$(packaged copyright)
notices=$(packaged THIRD-PARTY.md.gz | gzip -dc 2>/dev/null || true)
paragraph() { awk -v first="$1" 'BEGIN { RS = "" } { split($0, line, "\n") } line[1] == first' <<<"$copyright"; }
while IFS='|' read -r pattern field what; do
  grep -qxF "$field" <<<"$(paragraph "Files: $pattern")" ||
    failures+=("the copyright file does not give $what ($field under Files: $pattern)")
done <<EOF_FIELDS
*|Copyright: 2026 The Glyphora developers|Glyphora's own copyright
*|License: Expat|Glyphora's own files the MIT licence
assets/sample-cat-60x56.bmp|License: CC0-1.0|the sample picture's licence
EOF_FIELDS
paragraph 'License: Expat' | grep -q 'Permission is hereby granted, free of charge' ||
  failures+=("the copyright file has no text of the MIT licence (License: Expat)")
grep -q '/usr/share/doc/glyphora/THIRD-PARTY.md.gz' <<<"$copyright" ||
  failures+=("the copyright file does not point to the third-party notices")
[ "$notices" = "$(cat "$source_dir/THIRD-PARTY.md")" ] ||
  failures+=("THIRD-PARTY.md.gz in the package is not THIRD-PARTY.md")
# Each source package whose code the static program holds (Built-Using) is
# credited in the notices, which name it so.
built_using=$(field Built-Using | tr ',' '\n' | sed 's/^ *\([^ ]*\).*/\1/' | grep . || true)
[ -n "$built_using" ] || failures+=("the package has no Built-Using field")
for source_package in $built_using; do
  grep -qF "Debian source package: \`$source_package\`" <<<"$notices" ||
    failures+=("THIRD-PARTY.md credits no Debian source package \`$source_package\` (in Built-Using)")
done
# One maintainer address: the control field, the changelog's trailer and the
# copyright file's contact.
maintainer=$(field Maintainer)
trailer=$(packaged changelog.Debian.gz | gzip -dc 2>/dev/null | sed -n 's/^ -- \(.*>\)  .*/\1/p' | head -1)
contact=$(sed -n 's/^Upstream-Contact: //p' <<<"$copyright")
[ "$trailer" = "$maintainer" ] || failures+=("the changelog is signed '$trailer', the package's maintainer is '$maintainer'")
[ "$contact" = "$maintainer" ] || failures+=("the copyright file's contact is '$contact', the package's maintainer is '$maintainer'")
case $maintainer in
  *@example.* | *@localhost* | "") failures+=("the package's maintainer address is a placeholder: '$maintainer'") ;;
esac

# lintian: no error and no warning (the deliberate ones are overridden, with reasons).
if ! lintian --fail-on error,warning "$package" >"$work/lintian.txt" 2>&1; then
  failures+=("lintian: $(grep -E '^[EW]:' "$work/lintian.txt" | paste -sd';' -)")
fi

# The manual pages: mandoc finds no fault (the Japanese page's lines are
# sentences, longer than mandoc's style hint of 80 bytes, so it is held to
# warnings and errors), and groff warns of nothing in the English page.
dpkg-deb -x "$package" "$work/root"
for page in "$work"/root/usr/share/man/man1/glyphora.1.gz "$work"/root/usr/share/man/ja/man1/glyphora.1.gz; do
  [ -f "$page" ] || continue
  name=${page#"$work/root"}
  level=style
  case $name in */ja/*) level=warning ;; esac
  zcat "$page" >"$work/page.1"
  lint=$(mandoc -T lint -W "$level" "$work/page.1" 2>&1 || true)
  [ -z "$lint" ] || failures+=("mandoc -T lint on $name: $lint")
  for section in OPTIONS 'EXIT STATUS' LIMITS EXAMPLES 'OUTPUT FORMAT' '終了ステータス' '制限' '例' '出力の形式'; do
    case $name:$section in
      */ja/*:[A-Z]* | /usr/share/man/man1/*:[!A-Z]*) continue ;;
    esac
    grep -q "^\.SH \"\?$section\"\?\$" "$work/page.1" || failures+=("$name has no section $section")
  done
done
groff_warnings=$(zcat "$work/root/usr/share/man/man1/glyphora.1.gz" 2>/dev/null | groff -ww -z -man -Tutf8 2>&1 || true)
[ -z "$groff_warnings" ] || failures+=("groff -ww on the English manual page: $groff_warnings")

# The program run from the unpacked package.
program="$work/root/usr/bin/glyphora"
if [ -x "$program" ]; then
  if readelf -l "$program" | grep -q INTERP || readelf -d "$program" | grep -q NEEDED; then
    failures+=("the packaged program is not static")
  fi
  [ "$(env -i "$program" --version)" = "glyphora $version" ] || failures+=("the packaged program does not say version $version")
  env -i "$program" -w 40 >"$work/packaged.txt" || failures+=("the packaged program failed on the sample")
  if [ -n "$reference" ]; then
    env -i "$reference" -w 40 >"$work/reference.txt"
    cmp -s "$work/packaged.txt" "$work/reference.txt" || failures+=("the packaged program's text art differs from $reference's")
  fi
  help=$(env -i LANG=ja_JP.UTF-8 "$program" --help)
  [[ $help == "使用法: glyphora [オプション] [画像...]"* ]] ||
    failures+=("the packaged program's help is not Japanese under LANG=ja_JP.UTF-8: ${help%%$'\n'*}")
  error=$(env -i LANG=ja_JP.UTF-8 "$program" -w 5 2>&1 || true)
  [[ $error == "glyphora: --width には"* ]] || failures+=("the packaged program's error is not Japanese: $error")
  help=$(env -i LANG=C.UTF-8 "$program" --help)
  [[ $help == "Usage: glyphora [options] [PICTURE...]"* ]] || failures+=("the packaged program's help is not English under LANG=C.UTF-8")
fi

# The bash completion, with the packaged program first on the path: options,
# the values of --encoding, -w, --color (only after "=") and -f, file
# names for -o and folders for -O.
completion="$work/root/usr/share/bash-completion/completions/glyphora"
if [ -f "$completion" ] && [ -f /usr/share/bash-completion/bash_completion ]; then
  complete_words() {
    # $1: the command line up to the cursor
    PATH="$work/root/usr/bin:$PATH" bash -c '
      source /usr/share/bash-completion/bash_completion
      source "$1"
      read -ra COMP_WORDS <<<"$2"
      [[ $2 == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMP_LINE=$2 COMP_POINT=${#2}
      _glyphora glyphora "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
      printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd" " -' _ "$completion" "$1"
  }
  touch "$work/cat.jpg" "$work/notes.txt" "$work/art.txt" "$work/dog.webp"
  mkdir -p "$work/artwork"
  while IFS='|' read -r line expected_words; do
    got=$(cd "$work" && complete_words "$line")
    [ "$got" = "$expected_words" ] || failures+=("completing '$line' gives '$got', not '$expected_words'")
  done <<EOF_CASES
glyphora --enc|--encoding
glyphora --encoding |cp932 utf-8
glyphora -w |auto fit
glyphora -O ar|artwork
glyphora --output-dir ar|artwork
glyphora --color=|16 256 auto full none
glyphora --color c|cat.jpg
glyphora -f |html png svg text
glyphora --ver|--version
glyphora --no-r|--no-rotate
glyphora -o no|notes.txt
glyphora c|cat.jpg
glyphora d|dog.webp
EOF_CASES
fi

if [ "${#failures[@]}" -gt 0 ]; then
  printf 'FAIL: %s\n' "${failures[@]}"
  exit 1
fi
echo "PASS: $package holds the static program (version $version), its manual pages, Japanese messages and completion, its licence and credits; lintian and the manuals' lint are clean"
