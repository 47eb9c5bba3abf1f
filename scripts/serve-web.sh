#!/usr/bin/env bash
# Installs what is missing, builds the web page and serves it on
# http://127.0.0.1:PORT/ (8000 unless given) until Ctrl-C. Only this machine
# can reach it; the page needs nothing else.
#   serve-web.sh [PORT]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
port=${1:-8000}

bash scripts/setup.sh --web
# The page's build reads the built-in palette the native build measures.
cmake --preset native >/dev/null
cmake --build --preset native -j"$(nproc)" --target glyphora_fine_builtin >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)" >/dev/null
echo "serving the page on http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
