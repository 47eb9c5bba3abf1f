#!/usr/bin/env bash
# Installs what is missing, builds the Linux front end and prints the text art
# of the built-in sample picture. Arguments are passed on to glyphora
# (try --help).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh --native
cmake --preset native >/dev/null
cmake --build --preset native -j"$(nproc)" --target glyphora >/dev/null
exec build/native/cli/glyphora "$@"
