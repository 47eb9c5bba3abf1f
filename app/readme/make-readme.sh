#!/usr/bin/env bash
# Writes the readme as the program's users read it in Notepad: code page 932
# with CR LF line ends, from the UTF-8 text kept in the repository.
#   make-readme.sh IN.txt OUT.txt
# Fails, naming the line, when a character has no code page 932 form or does
# not come back unchanged from it.
set -euo pipefail
in=$1
out=$2

if LC_ALL=C grep -q $'\r' "$in"; then
  echo "make_readme: $in holds CR characters; keep it with LF line ends" >&2
  exit 1
fi
tmp=$(mktemp)
trap 'rm -f "$tmp" "$tmp.back"' EXIT
if ! iconv -f UTF-8 -t CP932 "$in" >"$tmp"; then
  echo "make_readme: $in holds a character without a code page 932 form" >&2
  exit 1
fi
iconv -f CP932 -t UTF-8 "$tmp" >"$tmp.back"
if ! cmp -s "$in" "$tmp.back"; then
  echo "make_readme: these lines of $in change through code page 932:" >&2
  diff "$in" "$tmp.back" >&2 || true
  exit 1
fi
# A trail byte of code page 932 is never 0x0A, so every LF is a line end.
mkdir -p "$(dirname "$out")"
LC_ALL=C sed 's/$/\r/' "$tmp" >"$out.part"
mv "$out.part" "$out"
