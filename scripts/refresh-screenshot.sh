#!/usr/bin/env bash
# Refreshes docs/glyphora-window.png, the README's picture of the window after
# start-up: runs the end-to-end test that starts glyphora.exe under the Wine
# rig and takes the screen's pixels under its window, then copies its picture.
#   refresh-screenshot.sh --web   docs/glyphora-web.png instead: the web page
#                                 with the built-in picture, in headless Chromium,
#                                 and docs/glyphora-web-phone.png and -wide.png:
#                                 the page on a 390 × 844 phone and a 1400 × 1000 screen.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [ "${1:-}" = "--web" ]; then
  bash scripts/setup.sh --web
  bash scripts/build-web.sh glyphora >/dev/null  # the tests compare with the front end
  mkdir -p docs
  GLYPHORA_WEB_SCREENSHOT="$PWD/docs/glyphora-web.png" \
    ctest --preset web -R '^web_page_Picture_Inputs$' --output-on-failure
  GLYPHORA_WEB_SCREENSHOTS="$PWD/docs" ctest --preset web -R '^web_page_Fit_And_Zoom$' --output-on-failure
  echo "refreshed docs/glyphora-web.png, docs/glyphora-web-phone.png and docs/glyphora-web-wide.png"
  exit 0
fi

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)" --target window_picture_test glyphora notepad
rm -f build/windows/test-bin/glyphora-window.png
scripts/wine-rig.sh --prefix build/windows/wineprefix session \
  ctest --preset windows -R '^window_picture_test$'
mkdir -p docs
cp build/windows/test-bin/glyphora-window.png docs/glyphora-window.png
echo "refreshed docs/glyphora-window.png"
