#!/usr/bin/env bash
# Installs the Debian packages the game needs, if any is missing. The one list of them:
#   scripts/setup.sh          building, playing and testing (./test.sh)
#   scripts/setup.sh --play   building and playing only (./run.sh)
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

PACKAGES=("${PLAY_PACKAGES[@]}")
case "${1:-}" in
  --play) ;;
  "") PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 [--play]" >&2; exit 2 ;;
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
