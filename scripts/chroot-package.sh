#!/usr/bin/env bash
# Builds the source package that scripts/package.sh left in OUTDIR as a sponsor's build does,
# in a fresh minimal Debian system (mmdebstrap's buildd variant, from Debian's archive) that
# gets only the Build-Depends; then checks the packages it built there:
#   1. the build, with the whole suite (parallel=N, default 2), as a normal user in /build,
#      under LC_ALL=C, with no network and no home;
#   2. the autopkgtests (debian/tests), as root, with the null server;
#   3. music with an sf3 soundfont alone: timgm6mb-soundfont purged and
#      musescore-general-soundfont-small (an sf3-soundfont-gm) installed, the game's title in a
#      window plays its music (samples that are not all zero through SDL's disk audio driver,
#      and no "music is off").
# Takes some minutes; ./test.sh runs it only with --chroot.
#
#   scripts/check-package.sh --chroot OUTDIR [SUITE]     (SUITE: default bookworm)
#   PIMBROOK_CHROOT_JOBS=N                               the build's and suite's jobs (2)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$(cd "${1:?usage: check-package.sh --chroot OUTDIR [SUITE]}" && pwd)"
suite="${2:-bookworm}"
jobs="${PIMBROOK_CHROOT_JOBS:-2}"
fail() { echo "check-package.sh --chroot: $*" >&2; exit 1; }
command -v mmdebstrap >/dev/null || fail "needs mmdebstrap (scripts/setup.sh --chroot installs it)"
[ "$(id -u)" -eq 0 ] || fail "needs root (mmdebstrap makes the system as root)"
dsc="$(ls "$out"/pimbrook_*.dsc 2>/dev/null | head -n 1)"
[ -n "$dsc" ] || fail "no source package in $out (scripts/package.sh OUTDIR makes one)"
version="$(sed -n 's/^Version: //p' "$dsc")"
upstream="${version%-*}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/source" "$work/result"
cp "$dsc" "$out/pimbrook_${upstream}.orig.tar.gz" "$out/pimbrook_${version}.debian.tar.xz" "$work/source/"
cp "$here/chroot-music-check.sh" "$work/source/"

arch="$(dpkg --print-architecture)"

# What runs in the system: the build as the user builder, then the autopkgtests as root.
cat >"$work/source/build-step" <<SH
#!/bin/sh
set -e
cd /build
dpkg-source -x pimbrook_${version}.dsc pimbrook >/dev/null
cd pimbrook
start=\$(date +%s)
status=0
dpkg-buildpackage -us -uc -b >../build.log 2>&1 || status=\$?
echo \$((\$(date +%s) - start)) >../build-seconds
[ \$status = 0 ] || { tail -n 80 ../build.log; exit 1; }
SH
cat >"$work/source/autopkgtest-step" <<SH
#!/bin/sh
cd /build
autopkgtest --output-dir /build/autopkgtest pimbrook_${version}_${arch}.deb pimbrook-data_${version}_all.deb \
  /build/pimbrook -- null >autopkgtest.log 2>&1 || { tail -n 60 autopkgtest.log; exit 1; }
SH
# offline ROOT COMMAND...: the command in the system, with no network but a loopback of its own
# (so that an X server started there meets no other on this machine).
cat >"$work/offline" <<'SH'
#!/bin/sh
root="$1"
shift
exec unshare --net sh -c 'ip link set lo up && exec chroot "$@"' sh "$root" "$@"
SH
chmod +x "$work/offline"

mirrors=(
  "deb http://deb.debian.org/debian $suite main"
  "deb http://deb.debian.org/debian $suite-updates main"
  "deb http://deb.debian.org/debian-security $suite-security main"
)
apt='env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o APT::Install-Recommends=false'
SECONDS=0
mmdebstrap --variant=buildd --quiet \
  --customize-hook='mkdir "$1/build"' \
  --customize-hook="sync-in $work/source /build" \
  --customize-hook='echo "builder:x:1000:1000::/nonexistent:/bin/sh" >>"$1/etc/passwd"' \
  --customize-hook='echo "builder:x:1000:" >>"$1/etc/group"' \
  --customize-hook='chroot "$1" chown -R builder:builder /build' \
  --customize-hook="chroot \"\$1\" $apt build-dep /build/pimbrook_${version}.dsc" \
  --customize-hook='chroot "$1" dpkg-query -W -f="\${Package}\n" | wc -l >"'"$work"'/result/system-packages"' \
  --customize-hook='echo "-- the build with the suite"' \
  --customize-hook="$work/offline \"\$1\" runuser -u builder -- env -i PATH=/usr/bin:/bin HOME=/nonexistent LC_ALL=C \
      DEB_BUILD_OPTIONS=parallel=$jobs sh /build/build-step" \
  --customize-hook='cp "$1/build/build.log" "$1/build/build-seconds" "'"$work"'/result/"' \
  --customize-hook='echo "-- autopkgtest"' \
  --customize-hook="chroot \"\$1\" $apt install autopkgtest python3 xvfb xauth x11-utils xdotool imagemagick \
      /build/pimbrook_${version}_${arch}.deb /build/pimbrook-data_${version}_all.deb" \
  --customize-hook="$work/offline \"\$1\" sh /build/autopkgtest-step" \
  --customize-hook='cp "$1/build/autopkgtest.log" "'"$work"'/result/"' \
  --customize-hook='echo "-- music with an sf3 soundfont alone"' \
  --customize-hook="chroot \"\$1\" $apt install musescore-general-soundfont-small" \
  --customize-hook="chroot \"\$1\" $apt purge timgm6mb-soundfont" \
  --customize-hook="$work/offline \"\$1\" sh /build/chroot-music-check.sh" \
  "$suite" /dev/null "${mirrors[@]}" >"$work/chroot.log" 2>&1 ||
  { tail -n 100 "$work/chroot.log"; fail "failed (last lines above)"; }
grep -E '^(-- |music:)' "$work/chroot.log" || true
grep -E '^ *[0-9]+% tests passed|^Total Test time' "$work/result/build.log" | tail -n 2
grep -E '^[a-z-]+ +(PASS|FAIL|SKIP)' "$work/result/autopkgtest.log" | sort -u
echo "in a minimal $suite system of $(cat "$work/result/system-packages") packages (with the Build-Depends): built with" \
  "the suite (parallel=$jobs, LC_ALL=C, a normal user, no network) in $(cat "$work/result/build-seconds") s;" \
  "autopkgtests passed; music from an sf3 soundfont alone; all in $SECONDS s"
