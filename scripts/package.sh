#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and writes the release packages:
#   dist/glyphora-VERSION-win32.zip    the shipped 32-bit glyphora.exe, its
#                                      readme glyphora.txt, and the licence
#                                      and third-party notices that travel
#                                      with it (LICENSE.txt, THIRD-PARTY.txt);
#   dist/glyphora_VERSION-1_amd64.deb  the Linux front end as a Debian package
#                                      (packaging/make-deb.sh);
#   dist/glyphora-web-VERSION.zip      the web page, a static site for any web
#                                      server, in one folder glyphora-web-VERSION.
#   package.sh               all three
#   package.sh KIND...       those named: zip (Windows), deb, web
# Installs what is missing first, unless GLYPHORA_SETUP_DONE is set (the test
# command has run scripts/setup.sh already). GLYPHORA_DIST_DIR names another
# folder than dist/ for the packages.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(zip deb web)
for kind in "${kinds[@]}"; do
  case "$kind" in
    zip | deb | web) ;;
    *) echo "usage: package.sh [zip] [deb] [web]" >&2; exit 2 ;;
  esac
done
wanted() { [[ " ${kinds[*]} " == *" $1 "* ]]; }

[ -n "${GLYPHORA_SETUP_DONE:-}" ] || bash scripts/setup.sh
version=$(bash scripts/version.sh)
dist=${GLYPHORA_DIST_DIR:-dist}
mkdir -p "$dist"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

write_windows_package() {
  cmake --preset windows-i686 >/dev/null
  cmake --build --preset windows-i686 -j"$(nproc)"
  local package="$dist/glyphora-$version-win32.zip"
  rm -f "$package"
  # LICENSE and THIRD-PARTY.md as text for Notepad on Windows 95, like the
  # readme: CR LF line ends, and ASCII, which every code page reads alike.
  local notices=$scratch/notices
  mkdir -p "$notices"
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
  echo "package: $(bash packaging/make-deb.sh build/native "$dist")"
}

write_web_package() {
  bash scripts/build-web.sh
  local package
  package="$(readlink -f "$dist")/glyphora-web-$version.zip"
  rm -f "$package"
  cp -r build/web/site "$scratch/glyphora-web-$version"
  # -X: no Unix owners or permissions; the folder keeps the site together.
  (cd "$scratch" && zip -q -r -X "$package" "glyphora-web-$version")
  echo "package: $package"
}

! wanted zip || write_windows_package
! wanted deb || write_debian_package
! wanted web || write_web_package
