#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package checks' test of themselves: from a good package, packages with
# one fault each (a file missing, the licence or the credits wrong) are made,
# and the check must fail on each, printing the line that names the fault.
#   package-checks-self-test.sh deb CHECK PACKAGE.deb VERSION
#   package-checks-self-test.sh zip CHECK PACKAGE.zip VERSION
set -uo pipefail
kind=$1 check=$2 package=$3 version=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# Each fault is made by a function run in the unpacked package's root.
deb_without_japanese_manual() { rm usr/share/man/ja/man1/glyphora.1.gz; }
deb_without_notices() { rm usr/share/doc/glyphora/THIRD-PARTY.md.gz; }
deb_stale_notices() { echo 'An old line' | gzip -9n >>usr/share/doc/glyphora/THIRD-PARTY.md.gz; }
# Glyphora's own files back under the licence they had before MIT.
deb_own_files_not_mit() { sed -i '0,/^License: Expat$/s//License: Glyphora/' usr/share/doc/glyphora/copyright; }
deb_uncredited_library() { sed -i 's/^Built-Using: .*/&, libexif (= 0.6.24-1)/' DEBIAN/control; }
deb_placeholder_maintainer() {
  sed -i 's/^Maintainer: .*/Maintainer: Glyphora developers <glyphora@example.org>/' DEBIAN/control
}
zip_without_notices() { rm THIRD-PARTY.txt; }
# The notices without mingw-w64's, from its heading to the next section's.
zip_without_mingw_notices() {
  sed -i '/^MinGW-w64 runtime licensing/,/^### The GCC runtime library/{/^### /!d}' THIRD-PARTY.txt
}
zip_licence_with_lf() { sed -i 's/\r$//' LICENSE.txt; }
zip_readme_without_pointer() { LC_ALL=C sed -i '/THIRD-PARTY\.txt/d' glyphora.txt; }

# fault | the line the check must print (its start)
case $kind in
  deb) cases="deb_without_japanese_manual|FAIL: the package lacks ./usr/share/man/ja/man1/glyphora.1.gz
deb_without_notices|FAIL: the package lacks ./usr/share/doc/glyphora/THIRD-PARTY.md.gz
deb_stale_notices|FAIL: THIRD-PARTY.md.gz in the package is not THIRD-PARTY.md
deb_own_files_not_mit|FAIL: the copyright file does not give Glyphora's own files the MIT licence (License: Expat under Files: *)
deb_uncredited_library|FAIL: THIRD-PARTY.md credits no Debian source package \`libexif\` (in Built-Using)
deb_placeholder_maintainer|FAIL: the package's maintainer address is a placeholder" ;;
  zip) cases="zip_without_notices|FAIL: the package holds 'LICENSE.txt glyphora.exe glyphora.txt ', not exactly
zip_without_mingw_notices|FAIL: THIRD-PARTY.txt lacks the mingw-w64 runtime's notices
zip_licence_with_lf|FAIL: LICENSE.txt has
zip_readme_without_pointer|FAIL: glyphora.txt lacks a pointer to the third-party notices" ;;
  *) echo "package_checks_self_test: unknown kind '$kind'" >&2; exit 2 ;;
esac

while IFS='|' read -r fault expected; do
  root="$scratch/$fault"
  case $kind in
    deb) dpkg-deb -R "$package" "$root" ;;
    zip) mkdir -p "$root" && unzip -q -d "$root" "$package" ;;
  esac
  (cd "$root" && "$fault") || { echo "FAIL: $fault: the fault could not be made"; failures=$((failures + 1)); continue; }
  faulty="$scratch/$fault.$kind"
  case $kind in
    deb) dpkg-deb --root-owner-group -b "$root" "$faulty" >/dev/null ;;
    zip) (cd "$root" && zip -q -X "$faulty" glyphora.exe glyphora.txt $(ls LICENSE.txt THIRD-PARTY.txt 2>/dev/null)) ;;
  esac
  if output=$(bash "$check" "$faulty" "$version" 2>&1); then
    echo "FAIL: $fault: the check passed"
    failures=$((failures + 1))
  elif ! grep -qF -- "$expected" <<<"$output"; then
    echo "FAIL: $fault: the check did not say '$expected'; it said:"
    sed 's/^/  /' <<<"$output"
    failures=$((failures + 1))
  else
    echo "ok: $fault"
  fi
done <<<"$cases"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the $kind check names every fault"
