#!/usr/bin/env bash
# Builds the game and its benchmarks in Release (build-bench/) and prints a
# table of figures, each next to a baseline measured in the same run:
#   - start-up to the main window being mapped, and peak memory, against a
#     minimal Qt Widgets window of the same size with a menu bar and one line
#     of text (and, for comparison, the same window bare and with the text
#     only), all on a private Xvfb display;
#   - a new word from a 100 MB list of words, one of phrases and one of mixed
#     lines, each against `wc -l` over the same file, with the instructions
#     per byte of both (Valgrind's callgrind);
#   - the game's whole run from its start to the too-many-words message on
#     each of those lists, less the same run on a list of 1001 words, against
#     `wc -l` over the same file;
#   - a new word in a directory of 10,000 lists against one of 100;
#   - the Windows program's start-up under Wine (built for 64-bit Windows in
#     build-bench-win64/), to its first visible window, and its peak working
#     set, against a minimal Win32 window in the same Wine session.
# RUNS sets how many start-ups of each program are timed (default 41).
# `bench/run.sh lists` prints the rows of the word lists alone.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
runs="${RUNS:-41}"
only_lists=0
# Bash gives its clock with the decimal point of the numbers locale.
export LC_NUMERIC=C
[[ "${1:-}" == lists ]] && only_lists=1

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORDFANGE_TESTS=OFF -DORDFANGE_BENCH=ON >/dev/null
cmake --build build-bench -j2 --target ordfange minimal_window startup_probe list_bench >/dev/null
bin="$root/build-bench"
((only_lists)) || cmake --no-warn-unused-cli -S . -B build-bench-win64 -G Ninja -DCMAKE_BUILD_TYPE=Release -DORDFANGE_TESTS=OFF -DORDFANGE_BENCH=ON \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake >/dev/null
((only_lists)) || cmake --build build-bench-win64 -j2 --target ordfange minimal_window_win32 startup_timer >/dev/null
winbin="$root/build-bench-win64"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, so that nothing else on the machine shows up in it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }


row() {  # name, figure, baseline, baseline's name, target ratio (none: for comparison only)
  awk -v name="$1" -v a="$2" -v b="$3" -v base="$4" -v target="${5:-}" 'BEGIN {
    ratio = a / b
    goal = target == "" ? "" : "<= " target "x"
    result = target == "" ? "" : (ratio <= target ? "met" : "not met")
    printf "| %-36s | %10.2f | %10.2f | %-18s | %7.2fx | %-7s | %-7s |\n", name, a, b, base, ratio, goal, result
  }'
}

# The word lists: each big list read in the game's own reading (list_bench),
# its instructions per byte counted by callgrind in the game's reading of the
# list and in the whole of `wc -l`, and the game's run from its start to the
# too-many-words message (startup_probe), less that on a list of 1001 words,
# against `wc -l` on the same file. Each time is given in time passed and in
# processor time (user and system), which the load on a shared machine
# hardly changes. LIST_RUNS sets how many runs of the game are timed
# (default 11).
list_rows() {
  local list_runs="${LIST_RUNS:-11}"
  "$bin/bench/list_bench" "$work/lists" >"$work/lists.txt"
  figure() { awk -v name="$1" '$1 == name { print $2 }' "$work/lists.txt"; }
  mkdir -p "$work/small" "$work/big"
  for i in $(seq 1001); do printf 'Ord%d\r\n' "$i"; done >"$work/small/Dyr.txt"
  probe_in() { (cd "$1" && "$bin/bench/startup_probe" 0 "$bin/ordfange"); }
  probe_in "$work/small" >/dev/null  # fills the font caches
  for kind in words phrases mixed; do
    local list="$work/big/Dyr.txt"
    "$bin/bench/list_bench" write "$kind" 100000000 "$list"
    local bytes
    bytes="$(stat -c %s "$list")"
    wc -l "$list" >/dev/null
    local game_instructions wc_instructions
    game_instructions="$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      --toggle-collect='GameSession::ReadList()' "$bin/bench/list_bench" read "$work/big" Dyr 2>&1 |
      awk '/Collected/ { print $4 }')"
    wc_instructions="$(valgrind --tool=callgrind --callgrind-out-file=/dev/null wc -l "$list" 2>&1 >/dev/null |
      awk '/Collected/ { print $4 }')"
    : >"$work/whole.txt"
    for _ in $(seq "$list_runs"); do
      # Time passed and processor time, less the same for 1001 words.
      local big small
      big="$(probe_in "$work/big")"
      small="$(probe_in "$work/small")"
      echo "$big $small" | awk '{ print $1 - $4, $3 - $6 }' >>"$work/whole.txt"
    done
    local mb
    mb="$(figure "list_mb_$kind")"
    row "Reading $mb MB of $kind (ms)" "$(figure "read_${kind}_ms")" "$(figure "wc_${kind}_ms")" "wc -l" 1.2
    row "  processor time (ms)" "$(figure "read_${kind}_cpu_ms")" "$(figure "wc_${kind}_cpu_ms")" "wc -l" 1.2
    row "  instructions per byte" "$(awk -v n="$game_instructions" -v b="$bytes" 'BEGIN { print n / b }')" \
      "$(awk -v n="$wc_instructions" -v b="$bytes" 'BEGIN { print n / b }')" "wc -l"
    row "  start to message, less 1001 (ms)" "$(cut -d' ' -f1 "$work/whole.txt" | median)" \
      "$(figure "wc_${kind}_ms")" "wc -l" 1.5
    row "    processor time (ms)" "$(cut -d' ' -f2 "$work/whole.txt" | median)" \
      "$(figure "wc_${kind}_cpu_ms")" "wc -l" 1.5
    rm -f "$list"
  done
}

table_head() {
  echo "| Figure                               |   Ordfange |   Baseline | Baseline           |   Ratio | Target  | Result  |"
  echo "|--------------------------------------|-----------:|-----------:|--------------------|--------:|---------|---------|"
}

if ((only_lists)); then
  table_head
  list_rows
  row "NewWord, 10,000 lists (us)" "$(figure newword_10000_us)" "$(figure newword_100_us)" "100 lists" 150
  echo
  echo "Medians of 7 runs of each figure, and of ${LIST_RUNS:-11} runs of the game to its message."
  exit 0
fi

# The game starts in a directory holding a Dyr list, so it asks nothing.
mkdir "$work/start"
printf 'Kat\r\nHund\r\nHest\r\n' >"$work/start/Dyr.txt"
cd "$work/start"
probe() { "$bin/bench/startup_probe" 300 "$@"; }
probe "$bin/ordfange" >/dev/null  # fills the font caches
probe "$bin/bench/minimal_window" --menu --text >/dev/null
# Interleaved, so that load on the machine hits all alike, and in an order
# that turns by one each round, so that no program always follows the same
# one (and the X server's clean-up after it).
start_one() {
  case "$1" in
    0) probe "$bin/ordfange" >>"$work/ordfange.txt" ;;
    1) probe "$bin/bench/minimal_window" --menu --text >>"$work/menu.txt" ;;
    2) probe "$bin/bench/minimal_window" --text >>"$work/text.txt" ;;
    3) probe "$bin/bench/minimal_window" >>"$work/minimal.txt" ;;
  esac
}
for round in $(seq 0 $((runs - 1))); do
  for slot in 0 1 2 3; do start_one $(((round + slot) % 4)); done
done
cd "$root"
# The Windows program under Wine, in the same start folder: the timer starts
# both programs from inside one Wine session (scripts/winerun.py: a fresh
# prefix, bounded in time).
winpath() { printf 'Z:%s' "${1//\//\\}"; }
python3 scripts/winerun.py --timeout 600 --cwd "$work/start" --template "$winbin/wine-template" \
  "$winbin/bench/win32/startup_timer.exe" "$runs" "$(winpath "$winbin/src/win32/ordfange.exe")" \
  "$(winpath "$winbin/bench/win32/minimal_window_win32.exe")" >"$work/wine.txt"
wine_figure() { sed -n "$1p" "$work/wine.txt" | cut -d' ' -f"$2"; }
column_median() { cut -d' ' -f"$2" "$work/$1.txt" | median; }
kib_to_mib() { awk -v k="$1" 'BEGIN { print k / 1024 }'; }

table_head
startup="$(column_median ordfange 1)"
memory="$(kib_to_mib "$(column_median ordfange 2)")"
row "Start-up to window shown (ms)" "$startup" "$(column_median menu 1)" "menu bar and text" 1.1
row "Peak memory (MiB)" "$memory" "$(kib_to_mib "$(column_median menu 2)")" "menu bar and text" 1.1
row "Start-up to window shown (ms)" "$startup" "$(column_median text 1)" "text only"
row "Peak memory (MiB)" "$memory" "$(kib_to_mib "$(column_median text 2)")" "text only"
row "Start-up to window shown (ms)" "$startup" "$(column_median minimal 1)" "bare window"
row "Peak memory (MiB)" "$memory" "$(kib_to_mib "$(column_median minimal 2)")" "bare window"
list_rows
row "NewWord, 10,000 lists (us)" "$(figure newword_10000_us)" "$(figure newword_100_us)" "100 lists" 150
row "Start-up under Wine (ms)" "$(wine_figure 1 1)" "$(wine_figure 2 1)" "bare Win32 window" 2
row "Peak working set under Wine (MiB)" "$(kib_to_mib "$(wine_figure 1 2)")" \
  "$(kib_to_mib "$(wine_figure 2 2)")" "bare Win32 window" 1.5
echo
echo "Medians of $runs start-ups of each program and of 7 runs of each other figure."
