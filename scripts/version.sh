#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints Glyphora's version, as the top CMakeLists.txt's project() names it:
# the one place it is written. Scripts anywhere in the tree call this.
set -euo pipefail
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
version=$(sed -n 's/^project(glyphora VERSION \([0-9.]*\).*/\1/p' "$checkout/CMakeLists.txt")
[ -n "$version" ] || { echo "version.sh: no version in $checkout/CMakeLists.txt" >&2; exit 1; }
echo "$version"
