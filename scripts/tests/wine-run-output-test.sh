#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/wine-run.sh hands a program's output on and returns when the program
# ends, even while a process it started still holds that output open: the
# output is read here through a pipe, as ctest reads it.
#   wine-run-output-test.sh WINE-RUN PREFIX OUTPUT_HOLDER.exe
set -euo pipefail
run=$1 prefix=$2 holder=$3
# Under ctest the whole run is one session of the rig; alone, the test opens
# one, as the rig run outside a session waits for every process to end.
if [ "${GLYPHORA_RIG_SESSION:-}" != "$prefix" ]; then
  exec "$(dirname "$run")/wine-rig.sh" --prefix "$prefix" session bash "$0" "$@"
fi
work=$(mktemp -d)
cleanup() {
  touch "$work/stop"
  # The holding process ends within a tenth of a second of the stop file.
  for _ in $(seq 100); do [ -e "$work/holding" ] || break; sleep 0.1; done
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

status=0
output=$(cd "$work" && "$run" --prefix "$prefix" -- "$holder") || status=$?
check "the program's exit code is passed on" test "$status" -eq 0
check "its first line is passed on" grep -q "holder: started" <<<"$output"
check "its last line is passed on" grep -q "holder: second process started" <<<"$output"
# Had the pipe been handed on, the output above would have ended only with the
# second process, which ends only once the stop file exists.
check "returned while the second process still holds the output" test -e "$work/holding"

status=0
output=$(cd "$work" && "$run" --prefix "$prefix" -- "$holder" exit 7) || status=$?
check "a failing exit code is passed on" test "$status" -eq 7
checks_done
