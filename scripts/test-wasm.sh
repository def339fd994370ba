#!/usr/bin/env bash
# The unit tests that need no platform (core_tests: the core's, the layouts'
# and the window logic's) and the page's store of lists with the list
# stores' contract (store_tests) built with emscripten, as the page is built,
# in build-wasm/ (tests/CMakeLists.txt builds GoogleTest from Debian's
# sources for it), and run under Node; core_tests also without vector
# instructions (build-wasm-nosimd/). They must all pass, and when build/
# has been built they must be the same tests as the native build's
# core_tests, and as its platform_tests of the stores in memory.
set -euo pipefail
cd "$(dirname "$0")/.."
# emscripten's optimizer finds its JavaScript parser through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
# emscripten 3.1.6's loader needs Node's own fetch off; emcmake's default
# emulator asks for a flag that Node 20 no longer knows.
node=(node --no-experimental-fetch)

emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DORDFANGE_FRONTEND=none \
  -DORDFANGE_WERROR=ON "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build build-wasm -j2 --target core_tests store_tests
ctest --test-dir build-wasm -L unit --output-on-failure --timeout 300
# The core again without WebAssembly's vector instructions, as in the page's
# build for browsers without them: its list reader takes eight bytes at a
# time in a 64-bit number instead.
emcmake cmake -S . -B build-wasm-nosimd -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DORDFANGE_FRONTEND=none \
  -DORDFANGE_WASM_SIMD=OFF -DORDFANGE_WERROR=ON \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build build-wasm-nosimd -j2 --target core_tests
timeout 300 "${node[@]}" build-wasm-nosimd/tests/core_tests.js --gtest_brief=1

# The tests' names, without GoogleTest's greeting and the parameters' addresses.
names() { timeout 60 "$@" --gtest_list_tests | grep -v '^Running main' | sed 's/  *#.*$//'; }
# same WASM_PROGRAM NATIVE_PROGRAM [GTEST_FILTER]
same() {
  local program=build-wasm/tests/$1.js native=build/tests/$2 filter=${3:-*}
  [[ -x $native ]] || return 0
  if ! diff <(names "$native" "--gtest_filter=$filter") <(names "${node[@]}" "$program"); then
    echo "the WebAssembly build's $1 are not the native build's (above: native <, WebAssembly >)" >&2
    exit 1
  fi
  echo "$1: the same $(names "$native" "--gtest_filter=$filter" | grep -c '^  ') tests as the native build's $2"
}
same core_tests core_tests
same store_tests platform_tests 'BrowserListStoreTest.*:BrowserListStoreSiteListsTest.*:ListStoreContract/Memory.*:ListStoreContract/Browser.*:ListStoreFolderContract/Memory.*'

# The page's scripts' own tests under Node, with npm's pinned packages
# (fake-indexeddb for the store of lists).
[[ -d node_modules ]] || timeout 600 npm ci --no-audit --no-fund
timeout 300 node --test tests/web/
