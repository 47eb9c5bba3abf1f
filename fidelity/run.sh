#!/usr/bin/env bash
# The fidelity table of docs/fidelity.md: installs what the measurement needs
# (the peers, the fonts, Python with numpy, Pillow, SciPy and scikit-image,
# whose photographs are part of the picture set), builds glyphora and prints
# the tables; the contact sheet goes to docs/fidelity-contact-sheet.png.
#   fidelity/run.sh [fidelity.py options, e.g. --widths 40 --sigmas 0.5]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(jp2a chafa python3 python3-numpy python3-pil python3-scipy python3-skimage
          fonts-ipafont-gothic fonts-noto-cjk fonts-vlgothic)
bash scripts/install-packages.sh "${packages[@]}"

bash scripts/setup.sh --native
cmake --preset native >/dev/null
cmake --build --preset native -j"$(nproc)" --target glyphora >/dev/null
mkdir -p build/fidelity
# Debian's own Python, where the packages above are installed. The fonts: two
# that the built-in palette is made from, and VL Gothic, which it has never seen.
exec /usr/bin/python3 fidelity/fidelity.py build/native/cli/glyphora build/fidelity \
  --fonts "IPAGothic=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf,Noto Sans CJK JP=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc:0,VL Gothic (not in the built-in palette)=/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf" \
  --sheet docs/fidelity-contact-sheet.png "$@"
