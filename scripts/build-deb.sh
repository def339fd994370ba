#!/usr/bin/env bash
# Builds the Debian package build-deb/ordfange_<version>_<arch>.deb with
# Debian's own tools (dpkg-buildpackage and debhelper, from debian/). The
# package is built from a copy of the tree, so that the checkout stays clean.
# Run as root on a fresh Debian machine (it installs what is missing), or as
# any user once scripts/install-deps.sh has run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -eq 0 ]; then bash scripts/install-deps.sh; fi

version="$(dpkg-parsechangelog -S Version)"
project_version="$(sed -nE 's/^project\(Ordfange VERSION ([^ )]+).*/\1/p' CMakeLists.txt)"
if [ "$version" != "$project_version" ]; then
  echo "debian/changelog is at version $version, CMakeLists.txt at $project_version" >&2
  exit 1
fi
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"

out=build-deb
rm -rf "$out"
tree="$out/src/ordfange-$version"
mkdir -p "$tree"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$tree"
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$tree"
fi
(cd "$tree" && dpkg-buildpackage -b -us -uc -j"${JOBS:-2}")
mv "$out/src/ordfange_${version}_${arch}.deb" "$out/"
rm -rf "$out/src"
echo "$out/ordfange_${version}_${arch}.deb"
