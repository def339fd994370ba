#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the core
# and window tests once more under the sanitizers, a minute of fuzzing, the
# Debian package, the Windows build and its tests under Wine, then the whole
# Linux suite (unit, window and end-to-end tests) through CTest. Every build
# here treats compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DORDFANGE_WERROR=ON

# The core and window tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer (Qt itself is not instrumented).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDFANGE_SANITIZE=ON -DORDFANGE_WERROR=ON >/dev/null
cmake --build build-asan -j2 --target unit_tests window_tests
export ASAN_OPTIONS=detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1
build-asan/tests/unit_tests --gtest_brief=1
QT_QPA_PLATFORM=offscreen build-asan/tests/window_tests --gtest_brief=1
unset ASAN_OPTIONS UBSAN_OPTIONS

# A minute of fuzzing the list reader and the normaliser.
bash fuzz/run.sh 60

# The Debian package: built, checked with lintian, installed with apt, played
# from its menu entry's command in a fresh home under Xvfb, and removed.
bash scripts/check-package.sh

# The Windows program: the 32-bit exe built and its imports checked, the
# 64-bit build's tests run under Wine.
bash scripts/test-windows.sh

ctest --test-dir build -j2 --output-on-failure
