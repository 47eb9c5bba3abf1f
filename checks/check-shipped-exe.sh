#!/usr/bin/env bash
# Reads the shipped glyphora.exe and fails, with the names, on what would keep
# it from loading or running on Windows 95 to 2000 and a Pentium:
#   - an import that is not on the reviewed list, or whose list entry does not
#     say that Windows 95 has it;
#   - an operating-system or subsystem version in the PE header above 4.0;
#   - debug sections or a symbol table (what is shipped is stripped);
#   - an instruction that a Pentium (P5) does not have: CMOV, FCMOV, FCOMI,
#     the long NOP, MMX, SSE, AVX and later (each named with its function).
#   check-shipped-exe.sh GLYPHORA.EXE IMPORT_LIST OBJDUMP [UNSTRIPPED.EXE]
# The shipped program has no symbols; given the same program as linked, before
# its symbols were taken out, the check names the functions from that one,
# after making sure that its code is the shipped code, byte for byte.
set -euo pipefail
export LC_ALL=C  # the tools' messages and field names in English, as read below
exe=$1
list=$2
objdump=$3
unstripped=${4:-}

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

# What is shipped carries no debug sections and no symbol table.
debug_sections=$("$objdump" -h "$exe" | awk '$2 ~ /^\.debug/ { printf " %s", $2 }')
[ -z "$debug_sections" ] || failures+=("debug sections in the shipped program:$debug_sections")
symbols=$("$objdump" -t "$exe" | awk '/^\[ *[0-9]+\]/ { n++ } END { print n + 0 }')
[ "$symbols" -eq 0 ] || failures+=("the shipped program has a symbol table of $symbols entries (not stripped)")

# Instructions, function by function: any that a Pentium (P5) does not have.
# The Pentium Pro's conditional moves and flag-setting float compares, the
# long NOP (0F 1F, which assemblers pad with for the i686), the MMX, SSE and
# AVX registers and instructions, and the later additions compilers emit.
# Allowed: UD2, there to raise the invalid-opcode fault, which it does on every
# processor; PAUSE (REP NOP), which older processors run as a plain NOP; and
# TZCNT, which is REP BSF: GCC's generic tuning writes it for a count of
# trailing zeros of a value known not to be zero, where older processors
# ignore the prefix and run BSF, giving the same result.
# The exception tables that the linker places in .text are data and are
# skipped.
beyond_p5='^(cmov[a-z]+|fcmov[a-z]+|f(u)?comip?|nop[lw]|emms|femms|fisttp[a-z]*|prefetch[a-z0-9]*|[lms]fence|clflush[a-z]*|rdrand|rdseed|rdpmc|sysenter|sysexit|syscall|sysret|fxsave|fxrstor|movbe|popcnt|lzcnt|crc32[a-z]*|xgetbv)$'
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
code_of() {
  "${objdump%objdump}objcopy" -O binary -j .text "$1" "$scratch/code"
  sha256sum <"$scratch/code"
}
disassembled=$exe
if [ -n "$unstripped" ]; then
  if [ "$(code_of "$exe")" = "$(code_of "$unstripped")" ]; then
    disassembled=$unstripped
  else
    failures+=("the code of $unstripped is not the code of $exe: instructions read from $exe, without names")
  fi
fi
beyond=$("$objdump" -d --no-show-raw-insn "$disassembled" | awk -v pattern="$beyond_p5" '
  /^[0-9a-f]+ <.*>:$/ { symbol = substr($2, 2, length($2) - 3); next }
  symbol ~ /gcc_except_table/ { next }
  /^ *[0-9a-f]+:\t/ {
    mnemonic = $2
    if (mnemonic ~ pattern || $0 ~ /%([xyz]?mm[0-9]|k[0-7])/) {
      found[symbol] = found[symbol] (index(found[symbol], " " mnemonic ",") ? "" : " " mnemonic ",")
      count[symbol]++
    }
  }
  END { for (s in count) print s, count[s], found[s] }')
if [ -n "$beyond" ]; then
  while read -r symbol count mnemonics; do
    failures+=("$count instruction(s) beyond the Pentium in $symbol: ${mnemonics%,}")
  done < <(sort <<<"$beyond")
fi

if [ "${#failures[@]}" -gt 0 ]; then
  printf 'FAIL: %s\n' "${failures[@]}"
  exit 1
fi
echo "PASS: $(wc -l <<<"$imports") imports, all listed for Windows 95; PE versions 4.0; no instruction beyond the Pentium"
