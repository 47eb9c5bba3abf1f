#!/usr/bin/env bash
# Installs everything the build, the tests and the Windows rig need on a fresh
# Debian 12 machine. Safe to run again: it only installs what is missing.
#   setup.sh           everything
#   setup.sh --native  only what the Linux build needs
#   setup.sh --fuzz    what the Linux build and the fuzzing build (scripts/fuzz.sh) need
#   setup.sh --web     what the Linux build and the web page (build and browser tests) need
set -euo pipefail

native_only=""
fuzz=""
web=1
case "${1:-}" in
  --native) native_only=1 web="" ;;
  --fuzz) native_only=1 fuzz=1 web="" ;;
  --web) native_only=1 ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

native_packages=(
  cmake g++ make ninja-build pkg-config
  libc6-dev  # its static archive: the front end is linked fully static
  googletest libgtest-dev
  libjpeg62-turbo-dev libgif-dev libpng-dev zlib1g-dev libwebp-dev
  # FreeType's static archive and what it was built with, for --fine and --font
  libfreetype-dev libbrotli-dev
  # the built-in palette of --fine is measured from these fonts at build time
  fonts-ipafont-gothic fonts-noto-cjk
  # fc-match, which finds a font given to --font by its name (tested with IPAGothic)
  fontconfig
  locales
  # The front end's message catalogues (msgfmt), its manual pages (help2man
  # makes them from --help; mandoc and groff check them), its bash completion
  # (tested against bash-completion) and its Debian package (lintian).
  gettext help2man mandoc groff-base bash-completion lintian
  # The HTML files of -f html are checked in an HTML5 parser (strict mode).
  python3-html5lib
)
# The web page: Debian's emscripten (no download of its own; the picture
# libraries are built from Debian's sources by scripts/wasm-libs.sh, which
# unpacks them with dpkg-source), and its tests in Debian's Chromium, driven by
# Debian's ChromeDriver through python3-selenium.
web_packages=(emscripten dpkg-dev chromium chromium-driver python3-selenium)
# The page's icons are drawn from its SVG by rsvg-convert; the browser tests'
# axe-core comes from npm (npm ci when the web preset is configured). npm only
# where none is there: a Node.js from elsewhere may carry its own.
web_packages+=(librsvg2-bin)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)
# libFuzzer and the address and undefined-behaviour sanitizers of Debian's clang.
fuzz_packages=(clang-14 libclang-rt-14-dev)
# Wine runs the 64-bit build of our Windows programs (posix threads flavour):
# these machines' kernels cannot execute 32-bit code, so wine32 cannot start.
# The 32-bit build, the one shipped, uses the win32 threads flavour, whose
# runtime imports only what Windows 95 has; zip writes its release package.
windows_packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  g++-mingw-w64-i686-win32 binutils-mingw-w64-i686
  wine wine64
  xvfb xauth fonts-ipafont-gothic
  zip unzip
  dpkg-dev  # dpkg-source: scripts/i586-crt.sh unpacks the C runtime's source with it
  # The 32-bit test machine (testing/guest/): the test programs' compiler (posix
  # threads, for GoogleTest), qemu, and what builds its Debian i386 image.
  g++-mingw-w64-i686-posix
  qemu-system-x86 debootstrap e2fsprogs kmod cpio
)

wanted=("${native_packages[@]}")
[ -z "$fuzz" ] || wanted+=("${fuzz_packages[@]}")
[ -z "$web" ] || wanted+=("${web_packages[@]}")
[ -n "$native_only" ] || wanted+=("${windows_packages[@]}")
bash "$(dirname "${BASH_SOURCE[0]}")/install-packages.sh" "${wanted[@]}"

# help2man writes the Japanese manual page under ja_JP.UTF-8, and Wine takes
# its ANSI code page from the locale: ja_JP.UTF-8 gives code page 932. The
# Windows tests also run the program as on an English (en_US.UTF-8: code page
# 1252) and a Chinese (zh_CN.UTF-8: 936) system.
missing_locales=()
for wanted_locale in ja_JP en_US zh_CN; do
  locale -a 2>/dev/null | grep -qi "^${wanted_locale}\.utf-\?8\$" || missing_locales+=("$wanted_locale")
done
if [ ${#missing_locales[@]} -gt 0 ]; then
  echo "setup: generating the locales ${missing_locales[*]/%/.UTF-8}" >&2
  for wanted_locale in "${missing_locales[@]}"; do
    $SUDO sed -i "s/^# *\(${wanted_locale}.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${wanted_locale}.UTF-8 UTF-8" /etc/locale.gen ||
      echo "${wanted_locale}.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  done
  $SUDO locale-gen >/dev/null
fi

