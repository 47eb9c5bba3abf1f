#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and writes the release packages:
#   dist/glyphora-VERSION-win32.zip    the shipped 32-bit glyphora.exe, its
#                                      readme glyphora.txt, and the licence
#                                      and third-party notices that travel
#                                      with it (LICENSE.txt, THIRD-PARTY.txt);
#   dist/glyphora_VERSION-1_amd64.deb  the Linux front end as a Debian package
#                                      (packaging/make-deb.sh).
#   package.sh          both
#   package.sh zip      the Windows package only
#   package.sh deb      the Debian package only
# Installs what is missing first, unless GLYPHORA_SETUP_DONE is set (the test
# command has run scripts/setup.sh already).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

which=${1:-all}
case "$which" in
  all | zip | deb) ;;
  *) echo "usage: package.sh [zip|deb]" >&2; exit 2 ;;
esac

[ -n "${GLYPHORA_SETUP_DONE:-}" ] || bash scripts/setup.sh
version=$(bash scripts/version.sh)
mkdir -p dist

write_windows_package() {
  cmake --preset windows-i686 >/dev/null
  cmake --build --preset windows-i686 -j"$(nproc)"
  local package="dist/glyphora-$version-win32.zip"
  rm -f "$package"
  # LICENSE and THIRD-PARTY.md as text for Notepad on Windows 95, like the
  # readme: CR LF line ends, and ASCII, which every code page reads alike.
  # Not local: the trap removes the folder when the script ends.
  notices=$(mktemp -d)
  trap 'rm -rf "$notices"' EXIT
  for notice in LICENSE:LICENSE.txt THIRD-PARTY.md:THIRD-PARTY.txt; do
    local source=${notice%%:*}
    if LC_ALL=C grep -n '[^[:print:][:space:]]' "$source" >&2; then
      echo "package: $source holds characters outside ASCII (above)" >&2
      exit 1
    fi
    LC_ALL=C sed 's/$/\r/' "$source" >"$notices/${notice#*:}"
  done
  # -j: the files at the top of the archive; -X: no Unix owners or permissions.
  zip -q -j -X "$package" build/windows-i686/bin/glyphora.exe build/windows-i686/bin/glyphora.txt \
    "$notices/LICENSE.txt" "$notices/THIRD-PARTY.txt"
  echo "package: $package"
}

write_debian_package() {
  cmake --preset native >/dev/null
  cmake --build --preset native -j"$(nproc)"
  echo "package: $(bash packaging/make-deb.sh build/native dist)"
}

[ "$which" = deb ] || write_windows_package
[ "$which" = zip ] || write_debian_package
