#!/usr/bin/env bash
# Builds the page and packs the site: dist/ordfange-<version>-web.zip holds
# one folder to put on any static web host as it is (or to serve locally
# with any static server on 127.0.0.1).
#   package-web.sh [--lister FOLDER]   (the site's lists: scripts/build-web.sh)
set -euo pipefail
# A folder named relative to where this was called from.
arguments=()
while (($#)); do
  if [[ $1 == --lister && $# -ge 2 ]]; then
    arguments+=(--lister "$(realpath -- "$2")")
    shift 2
  else
    arguments+=("$1")
    shift
  fi
done
cd "$(dirname "$0")/.."
bash scripts/build-web.sh "${arguments[@]}"
version=$(sed -n 's/^project(Ordfange VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="ordfange-$version-web"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp -r build-web/site "$staging/$name"
mkdir -p dist
rm -f "dist/$name.zip"
# Fixed times and order, so the same sources give the same zip.
(cd "$staging" && find "$name" -exec env TZ=UTC touch -t 200001010000 {} + &&
  find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X "$OLDPWD/dist/$name.zip" -@)
unzip -l "dist/$name.zip" | tail -1
