#!/usr/bin/env bash
# Installs the Debian packages needed to build, play and test the game.
# Run as root; does nothing when everything is there already.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-dev libx11-dev
  xvfb xdotool x11-utils
  at-spi2-core dbus-daemon gir1.2-atspi-2.0 python3-gi python3-xlib orca
  fonts-dejavu-core fonts-urw-base35 fonts-liberation
  # The Debian package: building, checking and validating it.
  build-essential debhelper lintian desktop-file-utils appstream
  # The Windows program: cross compilers, GoogleTest's sources, Wine (64-bit
  # only: this kind of machine cannot run 32-bit code) and the zip tools.
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest
  wine wine64 zip unzip
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
