#!/usr/bin/env bash
# Serves the built page (build-web/site/, from scripts/build-web.sh) on this
# machine only, at 127.0.0.1, until stopped. The first line it prints is the
# address. Usage: serve-web.sh [PORT [SITE]]   (default 8080, build-web/site)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
site=${2:-build-web/site}
if [[ ! -f $site/index.html ]]; then
  echo "error: $site is not built; run scripts/build-web.sh first" >&2
  exit 1
fi
echo "http://127.0.0.1:$port/"
exec python3 -u -m http.server "$port" --bind 127.0.0.1 --directory "$site" 2>/dev/null
