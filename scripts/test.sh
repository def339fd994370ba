#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, in stages,
# cheapest first. Each stage prints its name and its time; the run ends with a
# table of the stages, their times and results, and fails if any stage failed.
#   test.sh              every stage
#   test.sh quick        the edit-build-test loop: build, unit, window and cli
#   test.sh STAGE...     the named stages, in the order given below
# Stages:
#   deps        the Debian packages (scripts/install-deps.sh; as root)
#   build       the game and its tests in build/
#   unit        the core's, the window logic's and the platform's unit tests,
#               and the checks of the sources and pictures
#   window      the Qt window tests (offscreen)
#   cli         the command line and the program file
#   e2e         the built program in a private X server
#   sanitizers  the unit and window tests under AddressSanitizer and UBSan
#   fuzz        a minute of fuzzing the list reader and the normaliser
#   package     the Debian package: lintian, installed, played, removed
#   web         the web page: its script linted (ESLint from npm, as pinned in
#               package-lock.json), built, its game's unit tests under Node,
#               and the scenarios in headless Chromium, in WebKit and in
#               headless Firefox (and those that read lists on the build
#               without vector instructions)
#   windows     the Windows builds and their tests under Wine
# Every build here treats compiler warnings as errors.
set -uo pipefail
cd "$(dirname "$0")/.."

all_stages=(deps build unit window cli e2e sanitizers fuzz package web windows)
quick_stages=(deps build unit window cli)

stage_deps() { bash scripts/install-deps.sh; }
stage_build() { bash scripts/build.sh -DORDFANGE_WERROR=ON; }
stage_unit() { ctest --test-dir build -L unit -j2 --output-on-failure; }
stage_window() { ctest --test-dir build -L window -j2 --output-on-failure; }
stage_cli() { ctest --test-dir build -L cli -j2 --output-on-failure; }
# The end-to-end scenarios, and any test of build/ that no earlier stage ran.
stage_e2e() { ctest --test-dir build -LE '^(unit|window|cli)$' -j2 --output-on-failure; }
stage_sanitizers() {
  # Qt itself is not instrumented.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDFANGE_SANITIZE=ON \
    -DORDFANGE_WERROR=ON >/dev/null &&
    cmake --build build-asan -j2 --target core_tests platform_tests window_tests &&
    ASAN_OPTIONS=detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 \
      build-asan/tests/core_tests --gtest_brief=1 &&
    ASAN_OPTIONS=detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 \
      build-asan/tests/platform_tests --gtest_brief=1 &&
    ASAN_OPTIONS=detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
      build-asan/tests/window_tests --gtest_brief=1
}
stage_fuzz() { bash fuzz/run.sh 60; }
stage_package() { bash scripts/check-package.sh; }
stage_web() {
  # The page's script first: the linter and its rules as eslint.config.js
  # sets them, installed afresh from the lock file.
  # puppeteer-core, which drives Firefox, downloads no browser of its own.
  PUPPETEER_SKIP_DOWNLOAD=1 timeout 600 npm ci --no-audit --no-fund || return 1
  timeout 300 npx --no-install eslint eslint.config.js src/web tests/web tests/e2e/firefox-bridge.mjs || return 1
  bash scripts/build-web.sh || return 1
  local failed=0
  # The page as the build wrote it, by the rules of .htmlvalidate.cjs.
  timeout 120 npx --no-install html-validate --config .htmlvalidate.cjs build-web/site/index.html || failed=1
  bash scripts/test-wasm.sh || failed=1
  # Each browser scenario has a time limit of its own (tests/e2e/scenarios.py).
  for engine in web webkit firefox; do
    /usr/bin/python3 tests/e2e/scenarios.py --$engine --jobs=2 build-web/site --all || failed=1
  done
  # The build without WebAssembly's vector instructions, on the scenarios
  # that read lists.
  local lists
  mapfile -t lists < <(/usr/bin/python3 tests/e2e/scenarios.py --web --without-simd --list)
  /usr/bin/python3 tests/e2e/scenarios.py --web --without-simd --jobs=2 build-web/site "${lists[@]}" || failed=1
  return $failed
}
stage_windows() { bash scripts/test-windows.sh; }

selected=()
if (($# == 0)); then
  selected=("${all_stages[@]}")
else
  for argument in "$@"; do
    case $argument in
      quick) selected+=("${quick_stages[@]}") ;;
      *)
        if ! declare -F "stage_$argument" >/dev/null; then
          echo "usage: $0 [quick|STAGE...]; stages: ${all_stages[*]}" >&2
          exit 2
        fi
        selected+=("$argument")
        ;;
    esac
  done
fi

names=() times=() results=()
failed=0 broken=0
for stage in "${all_stages[@]}"; do
  [[ " ${selected[*]} " == *" $stage "* ]] || continue
  echo
  echo "=== stage $stage"
  start=$SECONDS
  if ((broken)); then
    result=skipped
  elif "stage_$stage"; then
    result=ok
  else
    result=FAIL
    failed=1
    # A failed install or build leaves nothing worth testing.
    [[ $stage == deps || $stage == build ]] && broken=1
  fi
  elapsed=$((SECONDS - start))
  echo "=== stage $stage: $result in ${elapsed}s"
  names+=("$stage") times+=("$elapsed") results+=("$result")
done

echo
printf '%-12s %8s  %s\n' stage seconds result
total=0
for i in "${!names[@]}"; do
  printf '%-12s %8d  %s\n' "${names[$i]}" "${times[$i]}" "${results[$i]}"
  total=$((total + times[i]))
done
printf '%-12s %8d\n' total "$total"
exit "$failed"
