#!/usr/bin/env bash
# Builds a Windows Installer package of Ordfange with wixl (Debian's wixl)
# from packaging/windows/ordfange.wxs: the program given, the sample lists
# that git tracks in ordlister/ and the program's icon.
#   make-msi.sh PROGRAM.EXE VERSION OUTPUT.msi
# scripts/package-win32.sh makes the one that ships (the 32-bit program, the
# project's version); the test under Wine (tests/msi/installed_msi.py) makes
# others from the same source.
set -euo pipefail
if (($# != 3)); then
  echo "usage: $0 PROGRAM.EXE VERSION OUTPUT.msi" >&2
  exit 2
fi
program=$(realpath "$1") version=$2 output=$(realpath -m "$3")
cd "$(dirname "$0")/.."
source=packaging/windows/ordfange.wxs

# The source names each sample list: it must name exactly those git tracks.
tracked=$(git ls-files 'ordlister/*.txt' | sed 's|^ordlister/||' | LC_ALL=C sort)
named=$(sed -n 's|.*Source="\$(var.Samples)/\([^"]*\)".*|\1|p' "$source" | LC_ALL=C sort)
if [[ "$tracked" != "$named" ]]; then
  echo "error: $source names the sample lists $(echo $named), git tracks $(echo $tracked)" >&2
  exit 1
fi

# wixl finds the files by paths relative to its working folder.
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
mkdir "$staging/ordlister"
cp "$program" "$staging/ORDFANGE.EXE"
git ls-files -z 'ordlister/*.txt' | xargs -0 cp -t "$staging/ordlister/"
cp resources/ordfange.ico "$staging/"
cp "$source" "$staging/ordfange.wxs"
mkdir -p "$(dirname "$output")"
rm -f "$output"
(cd "$staging" && timeout 300 wixl --arch x86 -D Version="$version" -D Exe=ORDFANGE.EXE -D Samples=ordlister \
  -D Icon=ordfange.ico -o "$output" ordfange.wxs)
[[ -s "$output" ]] || { echo "error: wixl made no $output" >&2; exit 1; }
