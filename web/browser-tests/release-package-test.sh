#!/usr/bin/env bash
# The web page's release package: written by scripts/package.sh web, it holds
# the site in one folder and nothing else, and the page works served from
# that folder as it is unpacked.
#   release-package-test.sh SOURCE_TREE GLYPHORA
set -euo pipefail
source_tree=$1 glyphora=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

GLYPHORA_SETUP_DONE=1 GLYPHORA_DIST_DIR="$work/dist" bash "$source_tree/scripts/package.sh" web >"$work/package.log" 2>&1 ||
  { cat "$work/package.log" >&2; echo "FAIL: package.sh web failed" >&2; exit 1; }
version=$(bash "$source_tree/scripts/version.sh")
package="$work/dist/glyphora-web-$version.zip"
[ -f "$package" ] || { echo "FAIL: $package was not written" >&2; exit 1; }

folder="glyphora-web-$version"
# Nothing the tests use (axe-core, node_modules) is among them.
expected="$folder/favicon.svg $folder/glyphora-core.js $folder/glyphora-core.wasm $folder/glyphora-page.js
$folder/glyphora-worker.js $folder/glyphora-measure.js $folder/glyphora.css $folder/index.html
$folder/service-worker.js $folder/manifest.webmanifest
$folder/icon-192.png $folder/icon-512.png $folder/sample-cat.bmp"
listed=$(unzip -Z1 "$package" | grep -v '/$' | grep -v "^$folder/licenses/" | sort | tr '\n' ' ')
if [ "$listed" != "$(echo $expected | tr ' ' '\n' | sort | tr '\n' ' ')" ]; then
  echo "FAIL: the package holds, besides its licences: $listed" >&2
  exit 1
fi
unzip -q "$package" -d "$work/unpacked"
exec /usr/bin/python3 "$source_tree/web/browser-tests/page_test.py" "$work/unpacked/$folder" "$glyphora" \
  "$source_tree" Served_From_The_Package
