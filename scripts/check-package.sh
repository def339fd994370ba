#!/usr/bin/env bash
# Builds the Debian package and checks it as a player's machine would meet it:
# lintian finds no error; apt installs it with its dependencies; the installed
# menu entry and AppStream metainfo validate; the game started by the menu
# entry's command in a fresh home creates the player's list folder and plays
# (tests/package/installed_game.py, under Xvfb); and the package is removed
# again without leaving its files behind. Run as root.
#   check-package.sh [PACKAGE.deb]   checks the given package instead of building one
set -euo pipefail
cd "$(dirname "$0")/.."

deb="${1:-}"
if [ -z "$deb" ]; then deb="$(timeout 1500 bash scripts/build-deb.sh | tail -n 1)"; fi
echo "== lintian $deb"
timeout 600 lintian --fail-on error --display-level '>=warning' "$deb"

export DEBIAN_FRONTEND=noninteractive
apt_get() { timeout 600 apt-get -o DPkg::Lock::Timeout=300 "$@"; }
installed=""
remove() {
  if [ -n "$installed" ]; then apt_get purge -y -qq ordfange >/dev/null || true; fi
}
trap remove EXIT

# Without the recommended packages, which shows that the declared dependencies
# are enough to play, and leaves the machine as it was once the package is gone.
echo "== apt install ./$deb"
apt_get install -y -qq --no-install-recommends "./$deb"
installed=yes
files="$(dpkg -L ordfange)"

# The program finds its libraries where the system keeps them, and nowhere else.
if readelf -d /usr/games/ordfange | grep -E 'R(UN)?PATH'; then
  echo "the installed program carries a library search path of its own" >&2
  exit 1
fi

desktop=/usr/share/applications/dk.ordfange.ordfange.desktop
metainfo=/usr/share/metainfo/dk.ordfange.ordfange.metainfo.xml
echo "== validating $desktop and $metainfo"
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
# The metainfo as it is with screenshots, once they are published.
with_screenshots="$(mktemp -d)/dk.ordfange.ordfange.metainfo.xml"
cmake -DTEMPLATE=desktop/dk.ordfange.ordfange.metainfo.xml.in -DOUTPUT="$with_screenshots" \
  -DPROJECT_VERSION="$(dpkg-query -W -f='${Version}' ordfange)" \
  -DSCREENSHOT_URL=https://example.org/ordfange -P cmake/metainfo.cmake
appstreamcli validate --no-net "$with_screenshots"
rm -rf "$(dirname "$with_screenshots")"

echo "== the installed game, started by the menu entry's command"
timeout 300 /usr/bin/python3 tests/package/installed_game.py "$desktop" /usr/share/ordfange/ordlister

echo "== apt-get purge ordfange"
apt_get purge -y -qq ordfange
installed=""
left=""
while IFS= read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then left+="$path"$'\n'; fi
done <<<"$files"
status="$(dpkg-query -W -f='${db:Status-Status}' ordfange 2>/dev/null || true)"
if [ -n "$left" ] || { [ -n "$status" ] && [ "$status" != not-installed ]; }; then
  echo "the package was not removed cleanly (dpkg status: ${status:-none}):" >&2
  printf '%s' "$left" >&2
  exit 1
fi
echo "package checks passed"
