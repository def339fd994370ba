#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it with ordlister/ as
# its working directory, where it finds and creates its word lists.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd ordlister
exec ../build/ordfange
