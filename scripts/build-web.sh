#!/usr/bin/env bash
# Builds the web page into build/web/site. Its build reads the built-in
# palette that the native build measures from the fonts, so that is built
# first, with any other native targets named (the tests' front end, say).
#   build-web.sh [NATIVE_TARGET...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

cmake --preset native >/dev/null
cmake --build --preset native -j"$(nproc)" --target glyphora_fine_builtin "$@"
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)"
