#!/bin/sh
# The built program's command line, with no display at all: help and version
# answer on standard output, anything not understood is an error on standard
# error with exit code 2. Had Qt been started, it would fail for want of a display.
#   command_line.sh PROGRAM
set -u
program=$1
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# matches FILE PATTERN: the file holds a line matching the grep -E pattern,
# or is empty for the pattern '^$'.
matches() {
  if [ "$2" = '^$' ]; then [ ! -s "$1" ]; else grep -Eq "$2" "$1"; fi
}

# run EXIT_CODE STDOUT_PATTERN STDERR_PATTERN ARGUMENT...
run() {
  expected=$1 out_pattern=$2 err_pattern=$3
  shift 3
  timeout 20 "$program" "$@" >"$work/out" 2>"$work/err" </dev/null
  code=$?
  if [ "$code" -eq "$expected" ] && matches "$work/out" "$out_pattern" && matches "$work/err" "$err_pattern"; then
    echo "ok: ordfange $*"
  else
    echo "FAIL: ordfange $*: exit code $code (expected $expected)"
    echo "--- stdout:"; cat "$work/out"
    echo "--- stderr:"; cat "$work/err"
    failures=$((failures + 1))
  fi
}

run 0 '^Brug: ordfange \[TILVALG\]' '^$' --help
run 0 '^Brug: ordfange' '^$' -h
run 0 '^ordfange [0-9]+\.[0-9]+' '^$' --version
run 2 '^$' '^ordfange: ukendt tilvalg »--ukendt«' --ukendt
run 2 '^$' '^Skriv »ordfange --help« for at se tilvalgene\.$' --ukendt
run 2 '^$' '^ordfange: uventet argument »Dyr\.txt«' Dyr.txt
run 2 '^$' '»--ordlister« skal efterfølges af en mappe' --ordlister
run 2 '^$' 'kun vælges én mappe' --ordlister "$work" --egne-ordlister

[ "$failures" -eq 0 ]
