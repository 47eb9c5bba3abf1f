#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The shipped-program check's test of itself on the import list: with one import
# of the shipped program (GetVersionExA) taken off the reviewed list, the check
# must fail and name that import.
#   shipped-exe-check-unlisted-import-test.sh CHECK GLYPHORA.EXE IMPORT_LIST OBJDUMP
set -uo pipefail
check=$1 exe=$2 list=$3 objdump=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

grep -v '^KERNEL32.dll *GetVersionExA ' "$list" >"$scratch/imports.txt"
if cmp -s "$list" "$scratch/imports.txt"; then
  echo "FAIL: $list has no line for KERNEL32.dll GetVersionExA to take off"
  exit 1
fi
if output=$(bash "$check" "$exe" "$scratch/imports.txt" "$objdump" 2>&1); then
  echo "FAIL: the check passed a program with an import missing from the list"
  exit 1
fi
expected="FAIL: import not on the list: KERNEL32.DLL GetVersionExA"
if ! grep -qF -- "$expected" <<<"$output"; then
  echo "FAIL: the check did not say '$expected'; it said:"
  sed 's/^/  /' <<<"$output"
  exit 1
fi
echo "PASS: the check names the unlisted import"
