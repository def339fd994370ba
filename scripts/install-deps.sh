#!/usr/bin/env bash
# Installs the Debian packages that one purpose needs; as root. Does nothing
# when everything is there already.
#   install-deps.sh [all]     everything: build, play and run every test
#                             (the deps stage of scripts/test.sh)
#   install-deps.sh play      build and play the Linux game (scripts/play.sh)
#   install-deps.sh web       build and serve the web page (scripts/play.sh --web)
# Several groups may be named at once.
set -euo pipefail

# Building the Linux game and playing it: its compiler and Qt, the faces that
# stand in for the layouts' fonts, and the desktop's opener, which starts the
# text editor on a new list.
play_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  fonts-dejavu-core fonts-urw-base35 fonts-liberation
  xdg-utils
)

# The web page: emscripten builds it (and g++ the tool that writes its main
# window into the page), fonttools (with Brotli for WOFF2) cuts its web
# fonts from the font packages, Node.js and npm bring npm's pinned packages
# (package.json: the page's .zip library), and Python serves it.
web_packages=(
  cmake ninja-build g++
  emscripten nodejs fonttools python3-brotli
  fonts-urw-base35 fonts-liberation
)

# And, with the two above, the whole test run.
all_packages=(
  libgtest-dev libbenchmark-dev
  clang libclang-rt-dev libx11-dev
  xvfb xdotool x11-utils
  at-spi2-core dbus-daemon gir1.2-atspi-2.0 python3-gi python3-xlib orca
  # The browser engines that play the page: two with their WebDriver servers
  # through selenium (WebKit's under Xvfb), and Firefox over WebDriver BiDi
  # through npm's puppeteer-core.
  chromium chromium-driver python3-selenium webkit2gtk-driver firefox-esr
  # zbarimg reads the QR code of a shared list from a screenshot of the page.
  zbar-tools
  # The Debian package: building, checking and validating it.
  build-essential debhelper lintian desktop-file-utils appstream
  # The Windows program: cross compilers, GoogleTest's sources, Wine and the
  # zip tools. The shipped 32-bit program runs under the 32-bit Wine, which
  # this kind of machine (no 32-bit code segments) runs only through
  # qemu-user's emulator; locales, to generate the one that gives Wine
  # another ANSI code page.
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest
  wine wine64 wine32:i386 qemu-user locales zip unzip
  # The Windows Installer package: wixl builds it, msiinfo (msitools)
  # reads its tables.
  wixl msitools
)

groups=("$@")
((${#groups[@]})) || groups=(all)
packages=()
for group in "${groups[@]}"; do
  case $group in
    play) packages+=("${play_packages[@]}") ;;
    web)
      packages+=("${web_packages[@]}")
      # npm comes with some builds of Node.js; Debian packages it apart.
      command -v npm >/dev/null || packages+=(npm)
      ;;
    all)
      packages+=("${play_packages[@]}" "${web_packages[@]}" "${all_packages[@]}")
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *)
      echo "usage: $0 [all|play|web]... (no group: all)" >&2
      exit 2
      ;;
  esac
done
everything=0
[[ " ${groups[*]} " == *" all "* ]] && everything=1

# wine32 comes from the i386 architecture; adding it is a no-op the second time.
if ((everything)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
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
if ((everything)) && ! locale -a 2>/dev/null | grep -qix 'pl_PL\.utf-\?8'; then
  localedef -i pl_PL -f UTF-8 pl_PL.UTF-8
fi
