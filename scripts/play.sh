#!/usr/bin/env bash
# Plays the game on this machine, installing first only what that needs (as
# root; nothing when it is there already).
#   play.sh              builds the Linux game in build/, without its tests,
#                        and starts it with ordlister/ as its working
#                        directory, where it finds and creates its word lists
#   play.sh --web [PORT] builds the web page in build-web/site/ and serves it
#                        at http://127.0.0.1:PORT/ (default 8080) until stopped
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1-} in
  "")
    bash scripts/install-deps.sh play
    # The tests are switched off here, so that playing needs neither their
    # packages nor their build; scripts/build.sh switches them on again.
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDFANGE_TESTS=OFF >/dev/null
    cmake --build build -j2 --target ordfange
    cd ordlister
    exec ../build/ordfange
    ;;
  --web)
    (($# <= 2)) || { echo "usage: $0 [--web [PORT]]" >&2; exit 2; }
    bash scripts/install-deps.sh web
    bash scripts/build-web.sh
    echo "Open the address below in a browser; Ctrl+C stops serving it."
    exec bash scripts/serve-web.sh "${2:-8080}"
    ;;
  *)
    echo "usage: $0 [--web [PORT]]" >&2
    exit 2
    ;;
esac
