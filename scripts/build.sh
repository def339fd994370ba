#!/usr/bin/env bash
# Configures and builds the game and its tests in build/. Arguments are
# passed on to CMake's configuration (e.g. -DORDFANGE_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j2
