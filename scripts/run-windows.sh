#!/usr/bin/env bash
# Runs the 64-bit glyphora.exe under the Wine rig, as a user would run it, with
# our Notepad stand-in beside it (Wine's own Notepad names its window
# otherwise, and the tool takes it only after its whole wait for the caption).
# Both are copied into build/windows/run; the shipped folder build/windows/bin
# keeps glyphora.exe and its readme only.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)" --target glyphora notepad >/dev/null
mkdir -p build/windows/run
cp build/windows/bin/glyphora.exe build/windows/bin/glyphora.txt build/windows/test-bin/notepad.exe \
   build/windows/run/
exec scripts/wine-rig.sh --prefix build/windows/wineprefix build/windows/run/glyphora.exe "$@"
