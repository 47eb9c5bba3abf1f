#!/usr/bin/env bash
# Runs a list of programs in the 32-bit test machine (one boot of the guest
# image, which stays untouched) and gives each one's output and exit code.
#
#   run.sh [--verbose] IMAGE_DIR SHARE LIST
#
# SHARE is a folder holding the programs; the guest runs them in a copy of it,
# its working folder, and copies back what they leave. LIST has one line per program,
# "NAME SECONDS COMMAND...", run in turn by sh in that folder inside one session of
# the Wine rig, where "rig PROGRAM.exe ARGS" runs a Windows program (see
# run-list.sh). Each program is stopped after its SECONDS; the whole machine
# after their sum and the time to boot and start Wine, so that a guest that
# hangs or crashes ends the run with a message instead of holding it.
#
# Prints one line per program (its exit code and time) and the output of each
# that failed (all with --verbose); SHARE/results/NAME.out and NAME.rc keep
# them. Exit status 0 when every program ended with 0.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

verbose=""
if [ "${1:-}" = "--verbose" ]; then verbose=1; shift; fi
[ $# -eq 3 ] || { echo "usage: run.sh [--verbose] IMAGE_DIR SHARE LIST" >&2; exit 2; }
image=$1 share=$(cd "$2" && pwd) list=$3

# Boot, the first Wine process and the session's start take about 20 s; four
# times that on a slow run of the emulation, and the power-off.
: "${GLYPHORA_GUEST_BOOT_ALLOWANCE:=120}"

mapfile -t names < <(awk '$1 !~ /^#/ && NF >= 3 { print $1 }' "$list")
[ "${#names[@]}" -gt 0 ] || { echo "guest: the list $list names no program" >&2; exit 2; }
budget=$(awk -v boot="$GLYPHORA_GUEST_BOOT_ALLOWANCE" \
  '$1 !~ /^#/ && NF >= 3 { sum += $2 + 10 } END { print sum + boot }' "$list")

cp "$list" "$share/list"
cp "$here/run-list.sh" "$share/run-list.sh"
rm -rf "$share/results"
mkdir -p "$share/results"
# The programs run in a copy of the folder on the guest's own disk: Wine maps
# executables into memory, which a 9p share without a cache does not do
# faithfully (pages of code read as zeros). What they leave there is copied back.
cat >"$share/job.sh" <<'JOB'
work=/tmp/glyphora-work
mkdir -p "$work"
cp -a /mnt/host/. "$work/"
cd "$work"
mkdir -p rig-bin
printf '#!/bin/sh\nexec /opt/glyphora/wine-rig.sh --prefix /opt/glyphora/wineprefix "$@"\n' >rig-bin/rig
chmod +x rig-bin/rig
status=0
GLYPHORA_GUEST_RESULTS=/mnt/host/results PATH="$work/rig-bin:$PATH" rig session sh ./run-list.sh || status=$?
cp -a -u "$work/." /mnt/host/
exit "$status"
JOB

echo "guest: running ${#names[@]} programs (at most $budget s in all)" >&2
started=$SECONDS
if ! bash "$here/boot.sh" "$image" "$share" "$budget" "$share/console.log"; then
  [ ! -f "$share/job.log" ] || { echo "--- the guest's job log:" >&2; tail -n 20 "$share/job.log" >&2; }
  exit 1
fi

failures=0
for name in "${names[@]}"; do
  if [ ! -f "$share/results/$name.rc" ]; then
    echo "guest: $name did not run" >&2
    failures=$((failures + 1))
    continue
  fi
  rc=$(cat "$share/results/$name.rc")
  seconds=$(cat "$share/results/$name.seconds" 2>/dev/null || echo '?')
  if [ "$rc" = 0 ]; then
    echo "guest: $name: passed ($seconds s)"
  elif [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
    echo "guest: $name: stopped at its deadline of $(awk -v n="$name" '$1 == n { print $2 }' "$list") s (exit $rc)"
  else
    echo "guest: $name: FAILED (exit $rc, $seconds s)"
  fi
  if [ "$rc" != 0 ] || [ -n "$verbose" ]; then
    echo "--- output of $name:"
    tr -d '\r' <"$share/results/$name.out"
    echo "---"
  fi
  [ "$rc" = 0 ] || failures=$((failures + 1))
done
echo "guest: ${#names[@]} programs, $failures failed, $((SECONDS - started)) s (the guest's own log: $share/job.log)"
[ "$failures" -eq 0 ]
