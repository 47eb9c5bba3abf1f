#!/usr/bin/env bash
# The speed benchmark of the Linux front end against jp2a, chafa and img2txt,
# with djpeg as the reference: installs the peers, builds glyphora, makes the
# pictures once (in build/bench) and prints the table of medians.
#   bench/run.sh [--rounds N] [--only NAME,...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

peers=(jp2a chafa caca-utils libjpeg-turbo-progs imagemagick time python3 fonts-ipafont-gothic)
bash scripts/install-packages.sh "${peers[@]}"

bash scripts/setup.sh --native
cmake --preset native >/dev/null
cmake --build --preset native -j"$(nproc)" --target glyphora >/dev/null
exec python3 bench/bench.py build/native/cli/glyphora build/bench --sample assets/sample-cat-60x56.bmp "$@"
