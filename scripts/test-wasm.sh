#!/usr/bin/env bash
# The unit tests that need no platform (core_tests: the core's, the layouts'
# and the window logic's) built with emscripten, as the page is built, in
# build-wasm/ (tests/CMakeLists.txt builds GoogleTest from Debian's sources
# for it), and run under Node. They must all pass, and they must be the same
# tests as the native build's core_tests when build/ has been built.
set -euo pipefail
cd "$(dirname "$0")/.."
# emscripten's optimizer finds its JavaScript parser through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
# emscripten 3.1.6's loader needs Node's own fetch off; emcmake's default
# emulator asks for a flag that Node 20 no longer knows.
node=(node --no-experimental-fetch)

emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DORDFANGE_FRONTEND=none \
  -DORDFANGE_WERROR=ON "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build build-wasm -j2 --target core_tests
ctest --test-dir build-wasm -L unit --output-on-failure --timeout 300

program=build-wasm/tests/core_tests.js
native=build/tests/core_tests
# The tests' names, without GoogleTest's greeting and the parameters' addresses.
names() { timeout 60 "$@" --gtest_list_tests | grep -v '^Running main' | sed 's/  *#.*$//'; }
if [[ -x $native ]]; then
  if ! diff <(names "$native") <(names "${node[@]}" "$program"); then
    echo "the WebAssembly build's core_tests are not the native build's (above: native <, WebAssembly >)" >&2
    exit 1
  fi
  echo "the same $(names "$native" | grep -c '^  ') tests as the native build's core_tests"
fi

# The page's scripts' own tests under Node, with npm's pinned packages
# (fake-indexeddb for the store of lists).
[[ -d node_modules ]] || timeout 600 npm ci --no-audit --no-fund
timeout 300 node --test tests/web/
