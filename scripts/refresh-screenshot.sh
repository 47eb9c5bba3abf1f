#!/usr/bin/env bash
# Refreshes docs/glyphora-window.png, the README's picture of the window after
# start-up: runs the end-to-end test that starts glyphora.exe under the Wine
# rig and takes the screen's pixels under its window, then copies its picture.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)" --target window_picture_test glyphora notepad
rm -f build/windows/test-bin/glyphora-window.png
scripts/wine-rig.sh --prefix build/windows/wineprefix session \
  ctest --preset windows -R '^window_picture_test$'
mkdir -p docs
cp build/windows/test-bin/glyphora-window.png docs/glyphora-window.png
echo "refreshed docs/glyphora-window.png"
