#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
# the native tests, the same tests built for the x87 unit (with a comparison of
# its front end's output against the normal one), the shipped 32-bit
# glyphora.exe and its release package, the Debian package of the front end
# (which the native tests also write and check from their build tree), then
# the Windows tests under the Wine rig, which also read the shipped program
# and the package; last, the shipped program's end-to-end tests on 32-bit
# Windows in an emulated PC (guest/). The tests run in parallel: programs that
# share the desktop hold a lock and take turns.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=$(nproc)

bash scripts/setup.sh

cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

cmake --preset native-x87 >/dev/null
cmake --build --preset native-x87 -j"$jobs"
ctest --preset native-x87 -j"$jobs"

bash scripts/package.sh
version=$(sed -n 's/^project(glyphora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
bash checks/debian_package.sh "dist/glyphora_${version}-1_amd64.deb" "$version" build/native/cli/glyphora

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
scripts/wine-rig.sh --prefix build/windows/wineprefix session ctest --preset windows -j"$jobs"

# The shipped exe out of the package, tested on 32-bit Wine in an emulated PC
# (the machine's image is built once and kept outside the checkout).
cmake --preset windows-i686-tests >/dev/null
cmake --build --preset windows-i686-tests -j"$jobs"
bash guest/test-shipped.sh
