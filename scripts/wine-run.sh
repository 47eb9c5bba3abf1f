#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one Windows program of a build tree under the Wine rig, for ctest and
# the build:
#   wine-run.sh ARGS...               scripts/wine-rig.sh ARGS...
#   wine-run.sh --command COMMAND...  COMMAND as it is (a Windows program
#                                     started another way, in a rig session)
#
# Why not the rig alone: whichever program first needs the desktop makes Wine
# start the desktop process (explorer.exe /desktop) and hand it that program's
# standard error. When the caller reads the output through a pipe, as ctest
# does, the pipe then stays open for as long as the desktop lives, which is as
# long as any other program still uses it; ctest waits on the pipe and reports a
# test that passed in seconds as timed out. So the program writes into a file,
# whatever it hands on holds only that file, and the file is passed on as it
# grows and once more when the program has ended.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
output=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$output"' EXIT

if [ "${1:-}" = "--command" ]; then
  shift
else
  set -- "$here/wine-rig.sh" "$@"
fi
"$@" </dev/null >"$output" 2>&1 &
program=$!
tail -s 0.2 -n +1 -f --pid="$program" "$output" &
follower=$!
# A stop from outside (ctest's timeout) reaches the program too. Both run in
# the background so that the stop is taken at once, not after they end.
trap 'kill "$program" 2>/dev/null; wait "$follower"; exit 143' TERM INT

status=0
wait "$program" || status=$?
wait "$follower"
exit "$status"
