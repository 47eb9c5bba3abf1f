#!/usr/bin/env bash
# The Wine rig deletes only prefixes it began itself: pointed at a folder that
# holds anything else (a mistyped --prefix, a build tree), it stops without
# touching it. Runs no Windows program: the rig refuses before Wine starts.
set -euo pipefail
rig="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/wine-rig.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# A folder with someone's files in it.
mkdir -p "$work/build-tree/sub"
echo keep >"$work/build-tree/CMakeCache.txt"
echo keep >"$work/build-tree/sub/object.o"
status=0
GLYPHORA_RIG_QUIET=1 DISPLAY=:0 "$rig" --prefix "$work/build-tree" -- none.exe 2>"$work/err" || status=$?
check "refuses a folder it did not make" test "$status" -ne 0
check "names the folder" grep -q "build-tree" "$work/err"
check "keeps its files" test -f "$work/build-tree/CMakeCache.txt"
check "keeps its sub-folders" test -f "$work/build-tree/sub/object.o"

# A plain file where the prefix should be.
echo data >"$work/a-file"
status=0
GLYPHORA_RIG_QUIET=1 DISPLAY=:0 "$rig" --prefix "$work/a-file" -- none.exe 2>"$work/err" || status=$?
check "refuses a file" test "$status" -ne 0
check "keeps the file" grep -q data "$work/a-file"

checks_done
