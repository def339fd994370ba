#!/usr/bin/env bash
# Builds the page with Debian's emscripten and puts the site together in
# build-web/site/: static files only, to be served from any static web host
# (scripts/serve-web.sh serves it on this machine).
#
#   index.html, sw.js, manifest.webmanifest, icons/, LICENSES/
#   app-<hash>/   start.js, ordfange.js (minified, each with its .map;
#                 ordfange.js the page's modules and the game's, bundled),
#                 ordfange.wasm, ordfange-nosimd.wasm,
#                 ordfange.css, fonts/, pictures/
#
#   lister/       the site's lists and their index (scripts/web-lists.py)
#
# Every file that changes with a version lives in app-<hash>/, named by a
# hash of its contents, so that a page never mixes two versions.
#
#   build-web.sh [--lister FOLDER]
# --lister: the .txt lists of FOLDER are the site's lists, which every
# visitor's page takes in (a school's lists beside the page); by default the
# game's sample lists (ordlister/*.txt).
set -euo pipefail
lister=
while (($#)); do
  case $1 in
    --lister)
      [[ $# -ge 2 ]] || { echo "usage: $0 [--lister FOLDER]" >&2; exit 2; }
      lister=$(realpath -- "$2")
      shift 2
      ;;
    *) echo "usage: $0 [--lister FOLDER]" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
out=build-web
# npm's pinned packages (package-lock.json): the page takes its .zip library
# and its QR code library from there, and its scripts are minified by
# esbuild from there.
[[ -f node_modules/fflate/umd/index.js && -f node_modules/qrcode-generator/dist/qrcode.js &&
   -f node_modules/esbuild/package.json ]] ||
  timeout 600 npm ci --no-audit --no-fund
# emscripten's optimizer finds its JavaScript parser through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

# The site's lists: the school's folder, else the sample lists that come
# with the game (not those made while playing here). Their names are checked
# before anything is built.
if [[ -z $lister ]]; then
  lister=$out/samples
  rm -rf "$lister"
  mkdir -p "$lister"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z 'ordlister/*.txt' | xargs -0 -r cp -t "$lister/"
  else
    cp ordlister/*.txt "$lister/"
  fi
fi
python3 scripts/web-lists.py --check "$lister"

# Two builds of the game: with WebAssembly's vector instructions, and
# without them for browsers that lack them (Safari before 16.4). Their
# scripts are the same; start.js picks the WebAssembly that the browser can
# compile, and the page loads only that one.
# Both built for size, as the module is fetched and compiled before the
# first word: -Oz when compiling and linking (the link runs Binaryen's
# optimizer at that level), and link-time optimisation, which lets the
# linker drop and fold across the game's libraries what a library by
# itself must keep (a module about a tenth smaller).
for build in cmake:ON cmake-nosimd:OFF; do
  emcmake cmake -S . -B "$out/${build%:*}" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DORDFANGE_TESTS=OFF \
    -DCMAKE_CXX_FLAGS_MINSIZEREL="-Oz -flto -DNDEBUG" \
    -DORDFANGE_FRONTEND=web -DORDFANGE_WASM_SIMD="${build#*:}" >/dev/null
  cmake --build "$out/${build%:*}" -j2 --target ordfange
done
if ! cmp -s "$out/cmake/src/web/ordfange.js" "$out/cmake-nosimd/src/web/ordfange.js" ||
   ! cmp -s "$out/cmake/src/web/pageexports.js" "$out/cmake-nosimd/src/web/pageexports.js" ||
   ! cmp -s "$out/cmake/src/web/pagecalls.js" "$out/cmake-nosimd/src/web/pagecalls.js"; then
  echo "build-web: the two builds' scripts differ; the page has one" >&2
  exit 1
fi

# The windows as they stand before the game starts, written from their
# layouts by the page writer (src/pagewriter/), built natively: the page
# arrives with the whole main window and the hidden about window in its
# markup and styles, and with its texts from the game's catalogue.
cmake -S . -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORDFANGE_TESTS=OFF -DORDFANGE_FRONTEND=none >/dev/null
cmake --build "$out/host" -j2 --target ordfange_prewrite
prewrite=$out/host/src/pagewriter/ordfange_prewrite

app=$out/app
rm -rf "$app"
mkdir -p "$app/fonts" "$app/pictures"
# The page's scripts (npm's pinned esbuild), each with its source map beside
# it for a developer's tools. The game's script: the page's modules
# (src/web/js/, from main.js) bundled with what they import, the script's
# side of the contract and the game's own module, written by the build
# (src/web/CMakeLists.txt), under the names they import them by; minified,
# in the syntax of the oldest browsers the page plays in, as the linter
# holds src/web/js/ to. An import that names no export (an export of the
# game renamed or removed, or a page function the game calls that page.js
# lacks) fails here. start.js in ES5, as it must run in browsers too old
# for the game to tell their players so.
generated=$out/cmake/src/web
timeout 120 npx --no-install esbuild src/web/js/main.js --bundle --format=esm --minify --sourcemap \
  --target=es2021 --charset=utf8 --log-level=warning --outfile="$app/ordfange.js" \
  --alias:@ordfange/engine="$PWD/$generated/ordfange.js" \
  --alias:@ordfange/contract="$PWD/$generated/pagecontract.js" \
  --alias:@ordfange/exports="$PWD/$generated/pageexports.js" \
  --alias:@ordfange/calls="$PWD/$generated/pagecalls.js" \
  --alias:@ordfange/page="$PWD/src/web/js/page.js"
timeout 120 npx --no-install esbuild src/web/start.js --minify --sourcemap --target=es5 --charset=utf8 \
  --log-level=warning --outfile="$app/start.js"
cp "$out/cmake/src/web/ordfange.wasm" src/web/ordfange.css "$app/"
cp "$out/cmake-nosimd/src/web/ordfange.wasm" "$app/ordfange-nosimd.wasm"
"$prewrite" css >>"$app/ordfange.css"
cp resources/stage[1-7].bmp src/web/error.svg "$app/pictures/"
# The .zip library of "Gem alle lister…" and of importing a .zip (npm's
# pinned fflate), fetched by the page when first needed.
cp node_modules/fflate/umd/index.js "$app/fflate.js"
# The QR code of "Del listen…" (npm's pinned qrcode-generator), likewise.
cp node_modules/qrcode-generator/dist/qrcode.js "$app/qrcode.js"

# The stand-ins for the layouts' faces, as on Linux, cut to the characters
# of Windows-1252 (all the game's text can hold) and packed as WOFF2.
cp1252=U+0020-007E,U+00A0-00FF,U+20AC,U+201A,U+0192,U+201E,U+2026,U+2020,U+2021,U+02C6,U+2030,U+0160,U+2039,U+0152,U+017D,U+2018,U+2019,U+201C,U+201D,U+2022,U+2013,U+2014,U+02DC,U+2122,U+0161,U+203A,U+0153,U+017E,U+0178
for font in /usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf \
            /usr/share/fonts/opentype/urw-base35/URWBookman-Light.otf \
            /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf \
            /usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf \
            /usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf; do
  name=$(basename "${font%.*}")
  pyftsubset "$font" --unicodes="$cp1252" --flavor=woff2 --layout-features='*' \
    --output-file="$app/fonts/$name.woff2"
done

hash=$(cd "$app" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -c1-12)
assets="app-$hash/"
site=$out/site
rm -rf "$site"
mkdir -p "$site/icons" "$site/LICENSES"
cp -r "$app" "$site/app-$hash"
# The fonts are fetched while the page is being laid out (the script and
# the WebAssembly before them: index.html asks for those first); the about
# window's face after those the main window shows. The gallows' first
# picture, which the window shows from its first paint, as early as its
# faces (a picture is otherwise asked for last).
preloads="<link rel=\"preload\" href=\"${assets}pictures/stage1.bmp\" as=\"image\" fetchpriority=\"high\">"$'\n'
for font in "$app"/fonts/*.woff2; do
  priority=""
  [[ $font == */URWBookman-* ]] && priority=' fetchpriority="low"'
  preloads+="<link rel=\"preload\" href=\"${assets}fonts/$(basename "$font")\" as=\"font\" type=\"font/woff2\" crossorigin$priority>"$'\n'
done
printf %s "$preloads" >"$out/preloads.html"
# The script that fits the window before the first paint, allowed by the
# page's policy by its SHA-256.
"$prewrite" fit src/web/firstfit.js "$app/ordfange.css" >"$out/firstfit.js"
fit_digest=$(sha256sum "$out/firstfit.js" | cut -c1-64 | tr a-f A-F | basenc --base16 -d | base64)
"$prewrite" page src/web/shell.html "$out/firstfit.js" "$fit_digest" "$assets" "$out/preloads.html" >"$site/index.html"
for size in 16 32 48 64 128 256; do
  cp "resources/icons/hicolor/${size}x${size}/apps/ordfange.png" "$site/icons/ordfange-$size.png"
done
cp resources/icons/hicolor/scalable/apps/ordfange.svg "$site/icons/"
cp src/web/manifest.webmanifest "$site/"
cp /usr/share/doc/fonts-urw-base35/copyright "$site/LICENSES/fonts-urw-base35.txt"
cp /usr/share/doc/fonts-liberation/copyright "$site/LICENSES/fonts-liberation.txt"
cp node_modules/fflate/LICENSE "$site/LICENSES/fflate.txt"
# qrcode-generator's package carries its licence in its source's head only.
cp resources/licenses/qrcode-generator.txt "$site/LICENSES/qrcode-generator.txt"
[[ -f LICENSE ]] && cp LICENSE "$site/LICENSES/ordfange.txt"

# The site's lists, and the service worker, which caches exactly this
# version's files.
python3 scripts/web-lists.py "$site" "$lister"
echo "build-web: $site (app $hash)"
du -sh "$site"
