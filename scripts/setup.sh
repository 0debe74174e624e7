#!/usr/bin/env bash
# Installs the Debian packages the game needs, if any is missing. The one list of them:
#   scripts/setup.sh          building, playing and testing (./test.sh)
#   scripts/setup.sh --play   building and playing only (./run.sh)
#   scripts/setup.sh --web    also the browser build and its test (scripts/web.sh; ./test.sh)
set -euo pipefail

# Building the game and its data, and playing it.
PLAY_PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev libfluidsynth-dev zlib1g-dev libarchive-dev
  fonts-ipafont-gothic timgm6mb-soundfont
)
# The tests, the sanitizer and fuzz builds, the benchmarks and the Debian package.
TEST_PACKAGES=(
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick x11-utils x11-xkb-utils desktop-file-utils appstream python3
  debhelper dpkg-dev fakeroot lintian xauth autopkgtest diffoscope-minimal
)

# The browser build: the compiler, the tools that make the page's tune and fonts, the browser
# its test drives (the libraries come as source packages, through dpkg-dev).
WEB_PACKAGES=(
  emscripten dpkg-dev python3 python3-fonttools vorbis-tools fonts-ipafont-gothic chromium
)

PACKAGES=("${PLAY_PACKAGES[@]}")
case "${1:-}" in
  --play) ;;
  --web) PACKAGES+=("${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}") ;;
  "") PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 [--play|--web]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
