#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
# the native tests, the build of the shipped 32-bit glyphora.exe, then the
# Windows tests under the Wine rig.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=$(nproc)

bash scripts/setup.sh

cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native

cmake --preset windows-i686 >/dev/null
cmake --build --preset windows-i686 -j"$jobs"

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
scripts/wine-rig.sh --prefix build/windows/wineprefix session ctest --preset windows
