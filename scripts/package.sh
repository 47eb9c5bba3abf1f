#!/usr/bin/env bash
# Builds the shipped 32-bit glyphora.exe and writes the release package
# dist/glyphora-VERSION-win32.zip, holding glyphora.exe and its readme
# glyphora.txt and nothing else.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
cmake --preset windows-i686 >/dev/null
cmake --build --preset windows-i686 -j"$(nproc)"

version=$(sed -n 's/^project(glyphora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package="dist/glyphora-$version-win32.zip"
mkdir -p dist
rm -f "$package"
# -j: the files at the top of the archive; -X: no Unix owners or permissions.
zip -q -j -X "$package" build/windows-i686/bin/glyphora.exe build/windows-i686/bin/glyphora.txt
echo "package: $package"
