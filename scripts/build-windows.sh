#!/usr/bin/env bash
# Cross-builds the Windows program and its tests with Debian's mingw-w64:
# build-win32/ for 32-bit Windows (the program that ships) and build-win64/
# for 64-bit Windows (the same sources, for the test runs under Wine).
#   scripts/build-windows.sh [-DNAME=VALUE...] [win32|win64...]   (default: both)
# -D options go to CMake's configuration (e.g. -DORDFANGE_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A triplet=([win32]=i686-w64-mingw32 [win64]=x86_64-w64-mingw32)
options=() builds=()
for argument in "$@"; do
  case $argument in
    -D*) options+=("$argument") ;;
    win32|win64) builds+=("$argument") ;;
    *) echo "usage: $0 [-DNAME=VALUE...] [win32|win64...]" >&2; exit 2 ;;
  esac
done
((${#builds[@]})) || builds=(win32 win64)
for arch in "${builds[@]}"; do
  timeout 600 cmake --no-warn-unused-cli -S . -B "build-$arch" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/${triplet[$arch]}.cmake" ${options[@]+"${options[@]}"} >/dev/null
  timeout 1800 cmake --build "build-$arch" -j2
done
