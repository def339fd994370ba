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
  # The web page: emscripten builds it and the unit tests for Node, fonttools
  # (with Brotli for WOFF2) cuts its web fonts from the font packages above,
  # and the two browser engines with their WebDriver servers play it through
  # selenium (WebKit's under Xvfb).
  emscripten nodejs fonttools python3-brotli
  chromium chromium-driver python3-selenium webkit2gtk-driver
  # The Debian package: building, checking and validating it.
  build-essential debhelper lintian desktop-file-utils appstream
  # The Windows program: cross compilers, GoogleTest's sources, Wine and the
  # zip tools. The shipped 32-bit program runs under the 32-bit Wine, which
  # this kind of machine (no 32-bit code segments) runs only through
  # qemu-user's emulator; locales, to generate the one that gives Wine
  # another ANSI code page.
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest
  wine wine64 wine32:i386 qemu-user locales zip unzip
)

# npm's pinned packages for the page (package.json: its linter, its .zip
# library, an IndexedDB for its store's tests under Node) come through npm,
# which some builds of Node.js carry and Debian packages apart.
command -v npm >/dev/null || packages+=(npm)

# wine32 comes from the i386 architecture; adding it is a no-op the second time.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Wine takes the ANSI code page from the locale's language: Polish gives
# code page 1250, for the second run of the Windows scenarios.
if ! locale -a 2>/dev/null | grep -qix 'pl_PL\.utf-\?8'; then
  localedef -i pl_PL -f UTF-8 pl_PL.UTF-8
fi
