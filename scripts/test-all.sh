#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
# the native tests, then the Windows tests under the Wine rig, then the build
# of the shipped 32-bit glyphora.exe.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=$(nproc)

bash scripts/setup.sh

cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
scripts/wine-rig.sh --prefix build/windows/wineprefix session ctest --preset windows

cmake --preset windows-i686 >/dev/null
cmake --build --preset windows-i686 -j"$jobs"
echo "test-all: every test passed; the 32-bit glyphora.exe is build/windows-i686/bin/glyphora.exe"
