#!/usr/bin/env bash
# Builds the Windows program and tests it: this kind of machine cannot run
# 32-bit code, so the 32-bit program is built and inspected (its imports must
# be system DLLs only), and the same sources built for 64-bit Windows run
# their tests under Wine (scripts/winerun.py: a fresh prefix, bounded in time).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh -DORDFANGE_WERROR=ON win32 win64

# The program that ships, or until it exists the 32-bit test program, which
# links the same libraries.
program=build-win32/tests/unit_tests.exe
if [[ -f build-win32/program-path.txt ]]; then
  program=$(cat build-win32/program-path.txt)
fi
echo "== $program"
imports=$(i686-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')
echo "imports: $(echo $imports)"
size=$(stat -c %s "$program")
echo "size: $size bytes ($(( (size + 1023) / 1024 )) KiB)"
allowed='^(kernel32|user32|gdi32|comctl32|msvcrt)\.dll$'
status=0
for dll in $imports; do
  if ! [[ ${dll,,} =~ $allowed ]]; then
    echo "error: $program imports $dll, which is not a Windows system DLL" >&2
    status=1
  fi
done
((status == 0)) || exit "$status"
if [[ -f build-win32/program-path.txt ]]; then
  bash scripts/package-win32.sh
fi

# The tests copy one Wine prefix, set up afresh for every run of this script.
rm -rf build-win64/wine-template build-win64/wine-template.lock
ctest --test-dir build-win64 -j2 --output-on-failure --timeout 600
