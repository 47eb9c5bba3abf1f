#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each folder a glyphora.exe is shipped from holds glyphora.exe and its readme
# glyphora.txt and nothing else: above all no Notepad stand-in, which the
# program would start in place of the system's Notepad.
#   check-shipped-folders.sh FOLDER...
set -uo pipefail
failures=0
for folder in "$@"; do
  if [ ! -f "$folder/glyphora.exe" ]; then
    echo "FAIL: $folder holds no glyphora.exe"
    failures=$((failures + 1))
    continue
  fi
  others=$(ls "$folder" | grep -iv '^glyphora\.\(exe\|txt\)$')
  if [ -n "$others" ]; then
    echo "FAIL: more than glyphora.exe and glyphora.txt in $folder:" $others
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
