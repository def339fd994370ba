#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and fuzzes the word-list
# reader, a link's decoding and a .zip's directory, for the given number of
# seconds in all (default 60). New inputs go to a
# temporary directory; the committed seeds in fuzz/corpus*/ are only read.
# A crash or a broken property fails the script and leaves the input in
# build-fuzz/findings/. FUZZ_TIMEOUT sets the seconds one input may take (default
# 10); give a long run at low priority more, so that a busy machine does not
# pass for a hang.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORDFANGE_FUZZ=ON -DORDFANGE_FRONTEND=none -DORDFANGE_TESTS=OFF -DORDFANGE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j2 --target wordlist_fuzzer link_fuzzer archive_fuzzer

# The time split among the targets: half to the word-list reader, a quarter
# each to a link's decoding and a .zip's directory.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/findings
fuzz() {
  local target="$1" corpus="$2" time="$3" max_len="$4"
  mkdir -p "$work/$target"
  build-fuzz/fuzz/"$target" "$work/$target" "$corpus" \
    -max_total_time="$time" -max_len="$max_len" -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 2>"$work/$target.log" || {
    tail -n 60 "$work/$target.log" >&2
    exit 1
  }
  echo "$target:"
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" || tail -n 3 "$work/$target.log"
}
quarter=$(( seconds / 4 > 0 ? seconds / 4 : 1 ))
fuzz wordlist_fuzzer fuzz/corpus $(( seconds - 2 * quarter > 0 ? seconds - 2 * quarter : 1 )) 384
fuzz link_fuzzer fuzz/corpus-link "$quarter" 4096
fuzz archive_fuzzer fuzz/corpus-archive "$quarter" 4096
