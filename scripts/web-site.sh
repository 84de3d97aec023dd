#!/usr/bin/env bash
# Finishes the browser build's folder (web/CMakeLists.txt runs this after
# every build of zorna.js): the page with the sizes its progress bar counts
# to, the audio worklet, the web app manifest and its icons (from
# packaging/zorna.svg), the service worker with the build's version and
# files, and a gzip (and, where brotli is installed, a brotli) copy of
# every file a server may send compressed (scripts/web-serve.py does).
#   web-site.sh SITE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$1
cd "$site"

# Writes a file only when its content changes (the copies below follow
# the dates).
put() {
  local tmp
  tmp=$(mktemp "$1.XXXXXX")
  cat >"$tmp"
  if cmp -s "$tmp" "$1"; then rm -f "$tmp"; else mv "$tmp" "$1" && chmod 644 "$1"; fi
}

size() { stat -c %s "$1"; }
sed -e "s/@ZORNA_WASM_BYTES@/$(size zorna.wasm)/" -e "s/@ZORNA_DATA_BYTES@/$(size zorna.data)/" \
  "$root/web/index.html" | put index.html
put zorna-audio.js <"$root/web/zorna-audio.js"
put manifest.webmanifest <"$root/web/manifest.webmanifest"
put zorna.svg <"$root/packaging/zorna.svg"
for px in 192 512; do
  if [ ! -f "zorna-$px.png" ] || [ zorna.svg -nt "zorna-$px.png" ]; then
    rsvg-convert -w "$px" -h "$px" zorna.svg -o "zorna-$px.png"
  fi
done

# The service worker: its version changes with any of the files.
files=(index.html zorna.js zorna.wasm zorna.data zorna-audio.js manifest.webmanifest zorna.svg zorna-192.png zorna-512.png)
version=$(cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf "'%s', " "${files[@]}")
sed -e "s/@ZORNA_VERSION@/$version/" -e "s/@ZORNA_FILES@/${list%, }/" "$root/web/sw.js" | put sw.js

# Compressed copies, made again only when their file is newer.
for f in index.html zorna.js zorna.wasm zorna.data zorna-audio.js manifest.webmanifest zorna.svg sw.js; do
  [ "$f.gz" -nt "$f" ] || { gzip -9 -n -k -f "$f" && touch "$f.gz"; }
  if command -v brotli >/dev/null; then
    [ "$f.br" -nt "$f" ] || { brotli -q 11 -k -f "$f" && touch "$f.br"; }
  fi
done
