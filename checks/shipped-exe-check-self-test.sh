#!/usr/bin/env bash
# The shipped-program check's test of itself, on a small program that has
# instructions a Pentium lacks, one kind per function: the check must fail and
# name each function with its instruction, name nothing in the function that
# only has Pentium instructions, read the names from the unstripped twin of a
# stripped program, and refuse a twin whose code is not the same.
#   shipped-exe-check-self-test.sh CHECK IMPORT_LIST OBJDUMP GCC FIXTURE.c
set -uo pipefail
check=$1 list=$2 objdump=$3 gcc=$4 fixture=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$gcc" -O0 -o "$scratch/beyond.exe" "$fixture" || { echo "FAIL: cannot build $fixture"; exit 1; }
"${objdump%objdump}objcopy" --strip-all "$scratch/beyond.exe" "$scratch/stripped.exe"
"$gcc" -O0 -o "$scratch/other.exe" -x c - <<<'int main(void) { return 1; }'

expect_named() {  # label, output, then "function: instruction" lines expected
  local label=$1 output=$2
  shift 2
  for expected in "$@"; do
    grep -q "beyond the Pentium in $expected\$" <<<"$output" || fail "$label: no line for $expected"
  done
}

output=$(bash "$check" "$scratch/beyond.exe" "$list" "$objdump") && fail "passed a program with CMOV"
named=("_uses_cmov: cmovne" "_uses_fucomip: fucomip" "_uses_sse: xorps" "_uses_long_nop: nopl")
expect_named "unstripped program" "$output" "${named[@]}"
grep -q '_uses_only_pentium' <<<"$output" && fail "named a function with Pentium instructions only"

output=$(bash "$check" "$scratch/stripped.exe" "$list" "$objdump" "$scratch/beyond.exe")
expect_named "stripped program with its twin" "$output" "${named[@]}"
grep -q 'is not the code of' <<<"$output" && fail "took the program's own twin for another program"

output=$(bash "$check" "$scratch/stripped.exe" "$list" "$objdump" "$scratch/other.exe")
grep -q "the code of $scratch/other.exe is not the code of" <<<"$output" || fail "took another program for the twin"

[ "$failures" -eq 0 ] && echo "PASS: the check names each instruction beyond the Pentium with its function"
exit $((failures > 0))
