#!/usr/bin/env bash
# Builds the 32-bit Windows program and packs it with the sample word lists:
# dist/ordfange-<version>-win32.zip holds one folder with ORDFANGE.EXE and
# the lists beside it, ready to be copied anywhere and started;
# dist/ordfange-<version>.msi installs them for every user of a machine,
# with a Start menu entry (scripts/make-msi.sh), as a school's device
# management deploys programs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh win32
if [[ ! -f build-win32/program-path.txt ]]; then
  echo "error: the Windows program is not part of this build" >&2
  exit 1
fi
version=$(sed -n 's/^project(Ordfange VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="ordfange-$version-win32"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
mkdir "$staging/$name"
cp "$(cat build-win32/program-path.txt)" "$staging/$name/ORDFANGE.EXE"
# The lists that come with the game, not those made while playing here.
git ls-files -z 'ordlister/*.txt' | xargs -0 cp -t "$staging/$name/"
mkdir -p dist
rm -f "dist/$name.zip"
# Fixed times and order, so the same sources give the same zip.
(cd "$staging" && TZ=UTC touch -t 200001010000 "$name" "$name"/* &&
  find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X "$OLDPWD/dist/$name.zip" -@)
unzip -l "dist/$name.zip"
bash scripts/make-msi.sh "$(cat build-win32/program-path.txt)" "$version" "dist/ordfange-$version.msi"
echo "dist/ordfange-$version.msi: $(stat -c %s "dist/ordfange-$version.msi") bytes"
