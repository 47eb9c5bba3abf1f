#!/usr/bin/env bash
# Installs what is missing, builds the web page and serves it on
# http://127.0.0.1:PORT/ (8000 unless given) until Ctrl-C. Only this machine
# can reach it; the page needs nothing else.
#   serve-web.sh [PORT]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
port=${1:-8000}

bash scripts/setup.sh --web
bash scripts/build-web.sh >/dev/null
echo "serving the page on http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
