#!/usr/bin/env bash
# Installs the Debian packages the game needs, if any is missing. The one list of them:
#   scripts/setup.sh          building, playing and testing (./test.sh)
#   scripts/setup.sh --play   building and playing only (./run.sh)
#   scripts/setup.sh --web    also the browser build and its test (scripts/web.sh; ./test.sh)
#   scripts/setup.sh --chroot also the checks in fresh chroots (./test.sh --chroot)
# It never removes a package: apt stops instead, and nothing is changed.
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

# The checks that build a fresh minimal Debian system of their own (scripts/check-setup.sh,
# scripts/check-package.sh --chroot).
CHROOT_PACKAGES=(mmdebstrap)

PACKAGES=("${PLAY_PACKAGES[@]}")
case "${1:-}" in
  --play) ;;
  --web) PACKAGES+=("${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}") ;;
  --chroot) PACKAGES+=("${TEST_PACKAGES[@]}" "${CHROOT_PACKAGES[@]}") ;;
  "") PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 [--play|--web|--chroot]" >&2; exit 2 ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done
# FluidSynth's development package needs JACK's, and apt takes JACK 1's first: where JACK 2's
# library is installed (many audio programs bring it, and jackd2 needs it), apt would remove it
# and what depends on it. JACK 2's own development package keeps them.
if [[ " ${missing[*]:-} " == *" libfluidsynth-dev "* ]] && installed libjack-jackd2-0 && ! installed libjack-jackd2-dev; then
  missing+=(libjack-jackd2-dev)
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  # --no-remove: where apt would have to remove an installed package, it stops instead.
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends --no-remove "${missing[@]}" || {
    echo "setup.sh: apt-get stopped (above) and removed nothing; if it would have to remove a package, install ${missing[*]} yourself, choosing what to keep, then run this again" >&2
    exit 1
  }
fi
