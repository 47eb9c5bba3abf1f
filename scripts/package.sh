#!/usr/bin/env bash
# Builds and writes the release packages:
#   dist/glyphora-VERSION-win32.zip    the shipped 32-bit glyphora.exe and its
#                                      readme glyphora.txt, nothing else;
#   dist/glyphora_VERSION-1_amd64.deb  the Linux front end as a Debian package
#                                      (packaging/make-deb.sh).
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

cmake --preset native >/dev/null
cmake --build --preset native -j"$(nproc)"
echo "package: $(bash packaging/make-deb.sh build/native dist)"
