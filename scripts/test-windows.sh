#!/usr/bin/env bash
# Builds the Windows program and tests it under Wine (scripts/winerun.py: a
# fresh prefix for every run, bounded in time). The 32-bit program that ships
# is inspected (its imports must be system DLLs only) and played through the
# scenario table, with the core's tests built for i686, under the 32-bit Wine,
# which this kind of machine runs only through qemu-user. The same sources
# built for 64-bit Windows run their tests under wine64, and the scenario
# table once more with the ANSI code page 1250. The Windows Installer package
# that ships is read, installed, upgraded and removed under wine64, and the
# game it installs is played as its Start menu entry starts it
# (tests/msi/installed_msi.py).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh -DORDFANGE_WERROR=ON win32 win64

# The program that ships, or until it exists the 32-bit test program, which
# links the same libraries.
program=build-win32/tests/platform_tests.exe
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

# The tests of each build copy one Wine prefix of that build, set up afresh
# for every run of this script.
status=0
for arch in win32 win64; do
  rm -rf "build-$arch/wine-template" "build-$arch/wine-template.lock"
  start=$SECONDS
  ctest --test-dir "build-$arch" -j2 --output-on-failure --timeout 600 || status=1
  echo "== $arch tests under Wine: $((SECONDS - start)) s"
done

if [[ -f build-win32/program-path.txt && -f build-win64/program-path.txt ]]; then
  version=$(sed -n 's/^project(Ordfange VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  start=$SECONDS
  timeout 900 python3 tests/msi/installed_msi.py "dist/ordfange-$version.msi" \
    "$(cat build-win64/program-path.txt)" build-win64/tests/e2e/wine || status=1
  echo "== the .msi under Wine: $((SECONDS - start)) s"
fi
exit "$status"
