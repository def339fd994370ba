#!/usr/bin/env bash
# Configures and builds the game and its tests in build/. Arguments are
# passed on to CMake's configuration (e.g. -DORDFANGE_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests are switched on again after scripts/play.sh built the game alone.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDFANGE_TESTS=ON "$@" >/dev/null
cmake --build build -j2
