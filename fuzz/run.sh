#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and fuzzes the word-list
# reader for the given number of seconds (default 60). New inputs go to a
# temporary directory; the committed seeds in fuzz/corpus/ are only read.
# A crash or a broken property fails the script and leaves the input in
# build-fuzz/findings/. FUZZ_TIMEOUT sets the seconds one input may take (default
# 10); give a long run at low priority more, so that a busy machine does not
# pass for a hang.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORDFANGE_FUZZ=ON -DORDFANGE_FRONTEND=none -DORDFANGE_TESTS=OFF -DORDFANGE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j2 --target wordlist_fuzzer

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/findings
build-fuzz/fuzz/wordlist_fuzzer "$work" fuzz/corpus \
  -max_total_time="$seconds" -max_len=384 -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 2>"$work/log" || {
  tail -n 60 "$work/log" >&2
  exit 1
}
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log" || tail -n 3 "$work/log"
