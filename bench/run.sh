#!/usr/bin/env bash
# The speed benchmark of the Linux front end against jp2a, chafa and img2txt,
# with djpeg as the reference: installs the peers, builds glyphora, makes the
# pictures once (in build/bench) and prints the table of medians. Then the
# web page's rows (bench/web_bench.py): the page is built with the web
# preset and timed in headless Chromium against the native front end.
#   bench/run.sh [--rounds N] [--only NAME,...] [--web-only | --no-web]
# --only takes the names of the native table's inputs (any part of them), and
# "jobs" for the run of 40 pictures at -j 1 and -j 2;
# "web" among them selects the web rows, and --only web runs those alone.
# --rounds applies to both (by default 9 native rounds and 5 in the browser).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

native=1
web=1
no_web=""
only=""
rounds=()
passed=()
while [ $# -gt 0 ]; do
  case "$1" in
    --only) only="${2:?--only needs names}"; shift 2 ;;
    --only=*) only="${1#--only=}"; shift ;;
    --rounds) rounds=(--rounds "${2:?--rounds needs a number}"); shift 2 ;;
    --rounds=*) rounds=(--rounds "${1#--rounds=}"); shift ;;
    --web-only) native=""; shift ;;
    --no-web) no_web=1; shift ;;
    *) passed+=("$1"); shift ;;
  esac
done
if [ -n "$only" ]; then
  # "web" selects the web rows; the other names go to the native table.
  native_names=()
  web=""
  IFS=, read -r -a names <<<"$only"
  for name in "${names[@]}"; do
    if [ "$name" = web ]; then web=1; else native_names+=("$name"); fi
  done
  if [ "${#native_names[@]}" -gt 0 ]; then
    passed+=(--only "$(IFS=,; echo "${native_names[*]}")")
  else
    native=""
  fi
fi
[ -z "$no_web" ] || web=""

peers=(jp2a chafa caca-utils libjpeg-turbo-progs imagemagick time python3 fonts-ipafont-gothic)
bash scripts/install-packages.sh "${peers[@]}"

bash scripts/setup.sh --native
cmake --preset native >/dev/null
cmake --build --preset native -j"$(nproc)" --target glyphora >/dev/null
if [ -n "$native" ]; then
  python3 bench/bench.py build/native/cli/glyphora build/bench --sample assets/sample-cat-60x56.bmp \
    ${rounds[@]+"${rounds[@]}"} ${passed[@]+"${passed[@]}"}
fi
[ -n "$web" ] || exit 0

# The web rows: Debian's Chromium, its driver and Selenium for Debian's own
# python3 (not whichever python3 comes first on PATH).
bash scripts/install-packages.sh chromium chromium-driver python3-selenium
mkdir -p build/bench
[ -z "$native" ] || echo
if ! cmake --preset web >build/bench/web-configure.log 2>&1; then
  echo "The web page cannot be built here: cmake --preset web failed (build/bench/web-configure.log);" \
       "no rows for the web page." >&2
  grep -E -m 5 'Error|error:|No such' build/bench/web-configure.log >&2 || true
  exit 0
fi
if ! cmake --workflow --preset web >build/bench/web-build.log 2>&1; then
  echo "The web page's build or its tests failed (build/bench/web-build.log):" >&2
  tail -n 20 build/bench/web-build.log >&2
  exit 1
fi
exec /usr/bin/python3 bench/web_bench.py --site build/web/site --glyphora build/native/cli/glyphora \
  --picture build/bench/jpg-6000x4000.jpg ${rounds[@]+"${rounds[@]}"}
