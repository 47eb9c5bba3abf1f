#!/usr/bin/env bash
# Writes the licences the web page carries into one folder of the site, with a
# page that lists them: Glyphora's own, the list of what others made, and the
# licence of each picture library compiled into the WebAssembly module.
#   gather-licenses.sh SOURCE_TREE WASM_LIBS_PREFIX OUT_FOLDER
set -euo pipefail
source_tree=$1 prefix=$2 out=$3

rm -rf "$out"
mkdir -p "$out"
cp "$source_tree/LICENSE" "$out/LICENSE.txt"
cp "$source_tree/THIRD-PARTY.md" "$out/THIRD-PARTY.md"
items="<li><a href=\"LICENSE.txt\">Glyphora</a> (MIT)</li>
<li><a href=\"THIRD-PARTY.md\">THIRD-PARTY.md</a></li>"
for library in "$prefix"/licenses/*/; do
  name=$(basename "$library")
  mkdir -p "$out/$name"
  for file in "$library"*; do
    cp "$file" "$out/$name/$(basename "$file").txt"
    items+="
<li><a href=\"$name/$(basename "$file").txt\">$name: $(basename "$file")</a></li>"
  done
done
# The WebAssembly module's C and C++ runtime: Debian's emscripten package.
mkdir -p "$out/emscripten"
cp /usr/share/doc/emscripten/copyright "$out/emscripten/copyright.txt"
items+="
<li><a href=\"emscripten/copyright.txt\">emscripten (the C and C++ runtime): copyright</a></li>"
cp "$prefix/versions.txt" "$out/versions.txt"
items+="
<li><a href=\"versions.txt\">versions.txt</a></li>"
cat >"$out/index.html" <<HTML
<!doctype html>
<html lang="ja">
<head><meta charset="utf-8"><title>Glyphora のライセンス</title></head>
<body>
<h1>ライセンス</h1>
<p>このページの Glyphora と、WebAssembly に組み込まれた画像ライブラリのライセンスです。</p>
<ul>
$items
</ul>
</body>
</html>
HTML
