#!/usr/bin/env bash
# Builds the game for a web browser into OUTDIR (default web-out/): index.html, the .js, the
# .wasm and the data, a folder any static web server can serve:
#   scripts/web.sh out && python3 -m http.server -d out
# Installs what building the page needs from Debian (the desktop build's packages, from
# scripts/setup.sh --play, and emscripten, fonttools, vorbis-tools; the page's test wants
# scripts/setup.sh --web, which adds chromium), fetches the source packages of the libraries the game links (SDL2, SDL2_ttf,
# SDL2_mixer, FreeType, libarchive, zlib) and builds them for WebAssembly once into a cache
# folder (WEB_CACHE, default build-web/ in the tree). A second run rebuilds only what changed.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$top/web-out}")"
cache="$(realpath -m "${WEB_CACHE:-$top/build-web}")"
jobs="${WEB_JOBS:-$(nproc)}"
src="$cache/src"
prefix="$cache/prefix"
mkdir -p "$src" "$prefix"

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

"$top/scripts/setup.sh" --play
WEB_BUILD_PACKAGES=(emscripten dpkg-dev python3 python3-fonttools vorbis-tools fonts-ipafont-gothic)
missing=()
for p in "${WEB_BUILD_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "web: installing ${missing[*]}" >&2
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Emscripten's tools find their Node modules (acorn) where Debian puts them, whichever node runs.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# The source packages come from the same archive as the binary ones: a deb-src entry beside the
# machine's own, made once.
fetch_source() {  # package folder-glob
  local pkg="$1" glob="$2"
  if compgen -G "$src/$glob/" >/dev/null; then return; fi
  if ! (cd "$src" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1); then
    local list=/etc/apt/sources.list.d/pimbrook-web-src.sources
    if [ ! -e "$list" ]; then
      # Said once, on standard error (the one change this script makes to the system's setup).
      echo "web: adding a deb-src entry for the archive's source packages to apt's sources: $list" \
           "(remove that file to take it out again)" >&2
      local uris suites
      uris="$(grep -h '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1 | cut -d' ' -f2)"
      suites="$(grep -h '^Suites:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1 | cut -d' ' -f2-)"
      [ -n "$uris" ] || uris=http://deb.debian.org/debian
      [ -n "$suites" ] || suites="$(. /etc/os-release && echo "$VERSION_CODENAME")"
      printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uris" "$suites" | $SUDO tee "$list" >/dev/null
      $SUDO apt-get update -qq
    fi
  fi
  (cd "$src" && apt-get source -qq "$pkg" >/dev/null)
  compgen -G "$src/$glob/" >/dev/null || { echo "web: apt-get source $pkg gave no $glob" >&2; exit 1; }
}

# Configures, builds and installs one library into the prefix, once: a stamp file says it is in.
# FIRST_TARGET, when set, is built alone before the rest (see libarchive below).
build_lib() {  # name source-folder cmake-options...
  local name="$1" dir="$2"
  shift 2
  local stamp="$prefix/.$name.done"
  [ -e "$stamp" ] && return
  echo "web: building $name for WebAssembly"
  rm -rf "$cache/lib-$name"
  emcmake cmake -S "$dir" -B "$cache/lib-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/lib-$name.log" 2>&1 \
    && { [ -z "${FIRST_TARGET:-}" ] || cmake --build "$cache/lib-$name" --parallel "$jobs" --target "$FIRST_TARGET" \
           >>"$cache/lib-$name.log" 2>&1; } \
    && cmake --build "$cache/lib-$name" --parallel "$jobs" >>"$cache/lib-$name.log" 2>&1 \
    && cmake --install "$cache/lib-$name" >>"$cache/lib-$name.log" 2>&1 \
    || { echo "web: building $name failed, see $cache/lib-$name.log" >&2; tail -20 "$cache/lib-$name.log" >&2; exit 1; }
  touch "$stamp"
}

fetch_source zlib 'zlib-*'
fetch_source libsdl2 'libsdl2-2*'
fetch_source freetype 'freetype-*'
fetch_source libsdl2-ttf 'libsdl2-ttf-*'
fetch_source libsdl2-mixer 'libsdl2-mixer-*'
fetch_source libarchive 'libarchive-*'
one() { compgen -G "$src/$1/" | head -1; }

# FreeType draws curves one of two ways, chosen by the processor: by equal steps on x86-64 and
# ARM64, by halving elsewhere (WebAssembly included). The two differ in the odd edge pixel of a
# letter; the page draws as the desktop does, so it takes the desktop's way (plain 64-bit
# integer code there, the same figures as the SSE2 one).
grays="$(one 'freetype-*')src/smooth/ftgrays.c"
if ! grep -q '__wasm__' "$grays"; then
  sed -i 's#^    defined( __aarch64__ ) || \\$#    defined( __aarch64__ ) || defined( __wasm__ ) || \\#' "$grays"
  grep -q '__wasm__' "$grays" || { echo "web: could not set FreeType's curve drawing in $grays" >&2; exit 1; }
  rm -f "$prefix/.freetype.done" "$prefix/.sdl2_ttf.done"
fi

# zlib's own CMake file wants the Windows resources the Debian source leaves out: its few C files
# are compiled directly.
if [ ! -e "$prefix/.zlib.done" ]; then
  echo "web: building zlib for WebAssembly"
  z="$(one 'zlib-*')"
  rm -rf "$cache/lib-zlib" && mkdir -p "$cache/lib-zlib" "$prefix/include" "$prefix/lib"
  cp "$z/zconf.h.in" "$cache/lib-zlib/zconf.h"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$cache/lib-zlib" -c "$z/$f.c" -o "$cache/lib-zlib/$f.o"
  done
  emar rcs "$prefix/lib/libz.a" "$cache/lib-zlib"/*.o
  cp "$z/zlib.h" "$cache/lib-zlib/zconf.h" "$prefix/include/"
  touch "$prefix/.zlib.done"
fi
build_lib sdl2 "$(one 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# FreeType links the zlib above rather than carry a copy of its own (two copies would clash).
build_lib freetype "$(one 'freetype-*')" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_lib sdl2_ttf "$(one 'libsdl2-ttf-*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON
build_lib sdl2_mixer "$(one 'libsdl2-mixer-*')" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON
# Stage sets shared as one .tar or .zip: the library alone, tar and zip (deflate through the
# zlib above), none of its programs or other formats. Its shared and static libraries are both
# libarchive.a here (the browser has no shared libraries): built side by side they would write
# the one file at once, so the first is built before the other.
FIRST_TARGET=archive build_lib libarchive "$(one 'libarchive-*')" -DENABLE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DENABLE_OPENSSL=OFF -DENABLE_LIBB2=OFF -DENABLE_LZ4=OFF \
  -DENABLE_LZO=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_BZip2=OFF -DENABLE_LIBXML2=OFF \
  -DENABLE_EXPAT=OFF -DENABLE_PCREPOSIX=OFF -DENABLE_PCRE2POSIX=OFF -DENABLE_LIBGCC=OFF -DENABLE_CNG=OFF \
  -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_UNZIP=OFF -DENABLE_ACL=OFF -DENABLE_XATTR=OFF \
  -DENABLE_ICONV=OFF -DENABLE_TEST=OFF -DENABLE_WERROR=OFF -DENABLE_INSTALL=ON

if [ "${WEB_LIBS_ONLY:-}" = 1 ]; then exit 0; fi

# The desktop build makes the data folder and renders the tune with its own synthesiser.
native="$(realpath -m "${WEB_NATIVE_BUILD:-$top/build}")"
if [ ! -e "$native/build.ninja" ]; then
  cmake -S "$top" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$native" --parallel "$jobs" --target pimbrook tunerender gamedata >/dev/null

# What the page carries, laid out as the game finds it: /data (the data folder, the tune also
# as compressed samples) and /fonts (the two Gothic faces, cut down to the characters the game
# draws: the whole IPA fonts are 6 MB each).
files="$cache/files"
mkdir -p "$files/data" "$files/fonts"
changed=0
sync_dir() {  # from to
  if ! diff -rq "$1" "$2" >/dev/null 2>&1; then rm -rf "$2" && cp -r "$1" "$2" && changed=1; fi
}
for d in bmp wav dat; do sync_dir "$native/data/$d" "$files/data/$d"; done
mkdir -p "$files/data/mid"
for mid in "$native"/data/mid/*.mid; do
  name="$(basename "$mid" .mid)"
  if ! cmp -s "$mid" "$files/data/mid/$name.mid" || [ ! -e "$files/data/mid/$name.ogg" ]; then
    echo "web: rendering the tune $name"
    "$native/tools/tunerender/tunerender" "$mid" "$cache/$name.wav"
    oggenc -Q -q 3 -o "$files/data/mid/$name.ogg" "$cache/$name.wav"
    rm -f "$cache/$name.wav"
    cp "$mid" "$files/data/mid/$name.mid"
    changed=1
  fi
done
chars="$cache/font-chars.txt"
{
  # Printable ASCII and Latin-1, Japanese punctuation and kana, full-width forms, and every
  # other character the game's sources write (read as UTF-8 whatever the locale: under LC_ALL=C
  # grep would cut each character into its bytes).
  /usr/bin/python3 -c 'print("".join(map(chr, [*range(0x20, 0x7f), *range(0xa0, 0x100), *range(0x3000, 0x3100), *range(0xff00, 0xfff0)])))'
  find "$top/src" "$top/tools/stagetool" \( -name '*.cpp' -o -name '*.h' \) -exec cat {} + | LC_ALL=C.UTF-8 grep -oP '[^\x00-\x7F]' | LC_ALL=C.UTF-8 sort -u | tr -d '\n'
} > "$chars.new"
for face in ipag ipagp; do
  if [ ! -e "$files/fonts/$face.ttf" ] || ! cmp -s "$chars.new" "$chars"; then
    /usr/bin/python3 -m fontTools.subset "/usr/share/fonts/opentype/ipafont-gothic/$face.ttf" \
      --text-file="$chars.new" --output-file="$files/fonts/$face.ttf" --notdef-outline --name-IDs='*' \
      --name-languages='*' --layout-features='*'
    changed=1
  fi
done
mv "$chars.new" "$chars"
if [ "$changed" = 1 ] || [ ! -e "$files/.stamp" ]; then touch "$files/.stamp"; fi

game="$cache/game"
if [ ! -e "$game/build.ninja" ]; then
  emcmake cmake -S "$top" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIMBROOK_WEB_PREFIX="$prefix" \
    -DPIMBROOK_WEB_FILES="$files" -DPIMBROOK_X11=OFF -DPIMBROOK_ICON_BMP="$native/data/icons/pimbrook-48.bmp" >/dev/null
fi
cmake --build "$game" --parallel "$jobs" --target pimbrook

mkdir -p "$out/icons"
for f in pimbrook.js pimbrook.wasm pimbrook.data; do cp "$game/src/$f" "$out/$f"; done
cp "$top"/web/index.html "$top"/web/page.js "$top"/web/screen.js "$top"/web/touch.js "$top"/web/editor.js "$top"/web/page.css \
   "$top"/web/manifest.webmanifest "$out/"
cp "$native"/data/icons/pimbrook-{48,128,256}.png "$out/icons/"
# The service worker's list: every file the page loads with the hash of its content, and the
# cache's name from the hash of that list (web/sw.js).
/usr/bin/python3 - "$out" "$top/web/sw.js" <<'PY'
import hashlib, json, os, sys
out, template = sys.argv[1:]
files = {}
for folder, _, names in os.walk(out):
    for name in names:
        path = os.path.join(folder, name)
        rel = os.path.relpath(path, out).replace(os.sep, "/")
        if rel != "sw.js":
            files[rel] = hashlib.sha256(open(path, "rb").read()).hexdigest()
listed = json.dumps(dict(sorted(files.items())), indent=1)
version = hashlib.sha256(listed.encode()).hexdigest()[:16]
text = open(template).read().replace("{/* FILES */}", listed).replace("/* VERSION */", version)
open(os.path.join(out, "sw.js"), "w").write(text)
PY
echo "web: the page is in $out ($(du -sh "$out" | cut -f1)); serve it with: python3 -m http.server -d $out"
