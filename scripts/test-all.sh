#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds every configuration and runs every test, in
# this order, each step making what a later one reads:
#   1. setup          scripts/setup.sh, once;
#   2. native         the portable core, the front end and their tests, the
#                     Debian package written and checked among them;
#   3. native-x87     the same built for the x87 unit, its front end's output
#                     compared with the native one's;
#   3b. web           the web page in WebAssembly, its text compared with the
#                     native front end's in headless Chromium;
#   4. release zip    the shipped 32-bit glyphora.exe (windows-i686) and its
#                     package, dist/glyphora-VERSION-win32.zip;
#   5. windows        the Windows tests under the Wine rig, which also read the
#                     shipped program, the zip and the native front end;
#   6. guest          the shipped program's end-to-end tests on 32-bit Windows
#                     in an emulated PC (testing/guest/), with the windows-i686-tests
#                     test programs.
# The tests run in parallel: programs that share the desktop hold a lock and
# take turns.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

bash scripts/setup.sh
export GLYPHORA_SETUP_DONE=1

cmake --workflow --preset native
cmake --workflow --preset native-x87
cmake --workflow --preset web

bash scripts/package.sh zip

cmake --preset windows >/dev/null
cmake --build --preset windows
scripts/wine-rig.sh --prefix build/windows/wineprefix session ctest --preset windows

# The machine's image is built once and kept outside the checkout.
cmake --preset windows-i686-tests >/dev/null
cmake --build --preset windows-i686-tests
bash testing/guest/test-shipped.sh
