#!/usr/bin/env bash
# Reads the shipped glyphora.exe and fails, with the names, on what would keep
# it from loading or running on Windows 95 to 2000 and a Pentium:
#   - an import that is not on the reviewed list, or whose list entry does not
#     say that Windows 95 has it;
#   - an operating-system or subsystem version in the PE header above 4.0;
#   - an SSE or SSE2 instruction (any use of an xmm or ymm register).
#   shipped_exe.sh GLYPHORA.EXE IMPORT_LIST OBJDUMP
set -euo pipefail
export LC_ALL=C  # the tools' messages and field names in English, as read below
exe=$1
list=$2
objdump=$3

if [ ! -f "$exe" ]; then
  echo "FAIL: $exe is missing; build it first (cmake --build --preset windows-i686)"
  exit 1
fi
headers=$("$objdump" -p "$exe")
failures=()

grep -q 'file format pei-i386' <<<"$headers" || failures+=("not a 32-bit (i386) Windows program")

# The import table: "DLL function" per line, DLL names in upper case.
imports=$(awk '
  /^\tDLL Name: / { dll = toupper($3); next }
  /^$/ { dll = "" }
  dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ { print dll, $3 }
' <<<"$headers" | sort -u)
[ -n "$imports" ] || failures+=("no import found in the output of $objdump -p")

# The reviewed list: "DLL function system", comments after #.
listed=$(sed 's/#.*//' "$list" | awk 'NF == 3 { print toupper($1), $2, $3 }')
while read -r dll function; do
  entry=$(awk -v d="$dll" -v f="$function" '$1 == d && $2 == f { print $3 }' <<<"$listed")
  if [ -z "$entry" ]; then
    failures+=("import not on the list: $dll $function")
  elif [ "$entry" != 95 ]; then
    failures+=("import not on Windows 95 (listed as $entry): $dll $function")
  fi
done <<<"$imports"

for field in OSystem Subsystem; do
  major=$(awk -v f="Major${field}Version" '$1 == f { print $2 }' <<<"$headers")
  minor=$(awk -v f="Minor${field}Version" '$1 == f { print $2 }' <<<"$headers")
  if [ -z "$major" ] || [ "$major" -gt 4 ] || { [ "$major" -eq 4 ] && [ "$minor" -gt 0 ]; }; then
    failures+=("PE header: ${field} version ${major:-?}.${minor:-?}, above 4.0")
  fi
done

# Instructions, function by function. The exception tables that the linker
# places in .text are data and are skipped.
sse=$("$objdump" -d --no-show-raw-insn "$exe" | awk '
  /^[0-9a-f]+ <.*>:$/ { symbol = $2; next }
  symbol ~ /gcc_except_table/ { next }
  /%[xy]mm[0-9]/ { count[symbol]++ }
  END { for (s in count) print s, count[s] }')
if [ -n "$sse" ]; then
  while read -r symbol count; do
    failures+=("SSE instructions ($count) in $symbol")
  done <<<"$sse"
fi

if [ "${#failures[@]}" -gt 0 ]; then
  printf 'FAIL: %s\n' "${failures[@]}"
  exit 1
fi
echo "PASS: $(wc -l <<<"$imports") imports, all listed for Windows 95; PE versions 4.0; no SSE"
