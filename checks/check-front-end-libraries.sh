#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The libraries the command line and the web page link hold nothing of the
# Windows program's workflow: no display run, Notepad, window, INI file or
# path rules of its own. Fails naming each archive and symbol found.
#   check-front-end-libraries.sh ARCHIVE...
# With --self-test ARCHIVE, the check must fail on that archive (one that does
# hold the workflow), so that a check that can no longer fail is noticed.
set -uo pipefail

# Names from ui/, notepad/, settings/, paths/ and the window's labels.
workflow='Command1_Click|Run_Host|Notepad|Output_File_Path|File_Question|Output_Size|Root_Of_C'
workflow+='|Find_Wild_Window|Os_Name|Stored_Line_Width|Ini_|INI_|Dir_Sep_Adjust|Change_Extension'
workflow+='|Size_Label|Picture_Tooltip|Form1'

# Prints each workflow symbol an archive defines, as "ARCHIVE: SYMBOL".
workflow_symbols() {
  local archive=$1
  nm -C --defined-only "$archive" 2>/dev/null | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
    grep -E "glyphora::($workflow)|glyphora::[A-Za-z_:]*::($workflow)" | sed "s|^|$(basename "$archive"): |"
}

check() {
  local archive found=""
  for archive in "$@"; do
    [ -f "$archive" ] || { echo "no such archive: $archive" >&2; return 2; }
    found+=$(workflow_symbols "$archive")
  done
  if [ -n "$found" ]; then
    echo "The front ends' libraries hold the Windows workflow:" >&2
    echo "$found" >&2
    return 1
  fi
  echo "$# libraries, none holding the Windows workflow"
}

if [ "${1:-}" = --self-test ]; then
  if check "$2" >/dev/null 2>&1; then
    echo "the check passed $2, which holds the Windows workflow" >&2
    exit 1
  fi
  echo "the check finds the workflow in $(basename "$2")"
  exit 0
fi
check "$@"
