#!/usr/bin/env bash
# When the rig's private X server cannot start, the rig says so with what the
# server printed, tries again twice, and gives up at once each time the server
# has ended: no wait for a display number that cannot come. A stand-in Xvfb
# that fails takes the real one's place on the PATH; the prefix is a folder
# marked ready, so no Windows program and no Wine start.
set -euo pipefail
rig="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/wine-rig.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

mkdir -p "$work/bin" "$work/prefix"
touch "$work/prefix/.glyphora-ready"
cat >"$work/bin/Xvfb" <<STUB
#!/bin/sh
echo started >>"$work/starts"
echo "_XSERVTransMakeAllCOTSServerListeners: server already running" >&2
exit 1
STUB
chmod +x "$work/bin/Xvfb"

status=0
started=$SECONDS
env -u DISPLAY PATH="$work/bin:$PATH" GLYPHORA_RIG_QUIET=1 \
  "$rig" --prefix "$work/prefix" session true 2>"$work/err" || status=$?
took=$((SECONDS - started))

check "fails" test "$status" -ne 0
check "says the server did not start" grep -q "Xvfb did not start" "$work/err"
check "shows what the server printed" grep -q "server already running" "$work/err"
check "tries three times" test "$(wc -l <"$work/starts")" -eq 3
check "gives up without waiting out its time (took ${took} s)" test "$took" -lt 20

checks_done
