#!/usr/bin/env bash
# Checks the packages scripts/package.sh left in OUTDIR (it has already linted them and shown
# that they build reproducibly):
#   - the file lists: pimbrook holds the programs, desktop files, icons, man pages and README in
#     the Debian games layout; pimbrook-data holds exactly the data set a plain install of
#     PLAIN_BUILD_DIR gives; nothing else in either;
#   - the fields: pimbrook-data is Architecture: all, pimbrook depends on it at the same version,
#     on the fonts and its libraries, and only recommends a soundfont;
#   - the man pages render, without a warning;
#   - autopkgtest (debian/tests) on this machine, with the null server: it installs both packages
#     and runs the installed game headless from another folder, the stage tool's round trip, a
#     window under Xvfb, and the editor saving a stage that a packed stage set then plays;
#   - apt-get purge of both leaves none of their files behind.
# It installs and then purges the packages on this machine (as root).
#   check-package.sh OUTDIR PLAIN_BUILD_DIR
# With --chroot it builds OUTDIR's source package in a fresh minimal system instead, as a
# sponsor does, and checks it there (scripts/chroot-package.sh; some minutes):
#   check-package.sh --chroot OUTDIR [SUITE]
set -euo pipefail
[ "${1:-}" != --chroot ] || { shift; exec "$(dirname "$0")/chroot-package.sh" "$@"; }
out="$(cd "${1:?usage: check-package.sh OUTDIR PLAIN_BUILD_DIR}" && pwd)"
plain="${2:?usage: check-package.sh OUTDIR PLAIN_BUILD_DIR}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version="$(cd "$out" && ls pimbrook_*.dsc | sed 's/^pimbrook_\(.*\)\.dsc$/\1/')"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
game="$out/pimbrook_${version}_${arch}.deb"
data="$out/pimbrook-data_${version}_all.deb"
[ -f "$game" ] && [ -f "$data" ] || fail "no pimbrook and pimbrook-data $version packages in $out"
files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print substr($6, 2)}' | sort; }

echo "-- file lists"
files "$game" >"$work/game.files"
files "$data" >"$work/data.files"
required=(
  /usr/games/pimbrook /usr/games/pimbrook-stagetool
  /usr/share/applications/io.github.pimbrook.pimbrook.desktop
  /usr/share/metainfo/io.github.pimbrook.pimbrook.metainfo.xml
  /usr/share/icons/hicolor/48x48/apps/io.github.pimbrook.pimbrook.png
  /usr/share/icons/hicolor/128x128/apps/io.github.pimbrook.pimbrook.png
  /usr/share/icons/hicolor/256x256/apps/io.github.pimbrook.pimbrook.png
  /usr/share/man/man6/pimbrook.6.gz /usr/share/man/man6/pimbrook-stagetool.6.gz
  /usr/share/doc/pimbrook/copyright /usr/share/doc/pimbrook/changelog.Debian.gz
  /usr/share/doc/pimbrook/changelog.gz
  /usr/share/doc/pimbrook/README.md
  /usr/share/lintian/overrides/pimbrook
)
for f in "${required[@]}"; do grep -qxF "$f" "$work/game.files" || fail "$f is missing from pimbrook"; done
stray="$(grep -vE '^/usr/(games/pimbrook(-stagetool)?|share/(applications|metainfo|icons/hicolor|man/man6|doc/pimbrook)/.*|share/lintian/overrides/pimbrook)$' "$work/game.files" || true)"
[ -z "$stray" ] || fail "pimbrook has files outside its part of the games layout: $stray"
# The player's README, not the developer's.
dpkg-deb --fsys-tarfile "$game" | tar -xOf - ./usr/share/doc/pimbrook/README.md >"$work/README.md"
grep -q '^## Keys' "$work/README.md" && ! grep -q 'test\.sh' "$work/README.md" ||
  fail "/usr/share/doc/pimbrook/README.md is not the player's README"
# The data set: exactly what a plain install puts into <prefix>/share/pimbrook, and nothing more.
cmake --install "$plain" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix/share/pimbrook" && find . -type f | sed 's|^\.|/usr/share/games/pimbrook|' | sort) >"$work/data.want"
# The changelogs: Debian's, and the upstream one (docs/changes.md, which debhelper finds).
printf '%s\n' /usr/share/doc/pimbrook-data/changelog.Debian.gz /usr/share/doc/pimbrook-data/changelog.gz \
  /usr/share/doc/pimbrook-data/copyright >>"$work/data.want"
sort -o "$work/data.want" "$work/data.want"
diff -u "$work/data.want" "$work/data.files" || fail "pimbrook-data differs from a plain install's data set"
echo "pimbrook: $(wc -l <"$work/game.files") files; pimbrook-data: $(wc -l <"$work/data.files") files"

echo "-- fields"
[ "$(dpkg-deb -f "$data" Architecture)" = all ] || fail "pimbrook-data is not Architecture: all"
depends="$(dpkg-deb -f "$game" Depends)"
for p in "pimbrook-data (= $version)" fonts-ipafont-gothic libsdl2-2.0-0 libfluidsynth3; do
  grep -qE "(^|, )${p//[()]/.}( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done
! grep -q soundfont <<<"$depends" || fail "a soundfont is among the Depends (the game plays without one): $depends"
recommends="$(dpkg-deb -f "$game" Recommends)"
# The soundfonts libfluidsynth3 itself depends on; the game finds either (default-GM.sf3).
[ "$recommends" = "timgm6mb-soundfont | sf3-soundfont-gm" ] || fail "Recommends is '$recommends'"
echo "Depends: $depends"
echo "Recommends: $recommends"

echo "-- man pages"
dpkg-deb -x "$game" "$work/root"
for page in pimbrook pimbrook-stagetool; do
  MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man6/$page.6.gz" >"$work/page" 2>"$work/warnings"
  grep -q "^NAME" "$work/page" || fail "man page $page does not render"
  [ ! -s "$work/warnings" ] || { cat "$work/warnings"; fail "man --warnings on $page says something"; }
done
echo "both render, without a warning"

echo "-- autopkgtest (null server: installs both packages on this machine)"
mkdir "$work/source" && dpkg-source -x "$out/pimbrook_${version}.dsc" "$work/source/pimbrook" >/dev/null 2>&1
SECONDS=0
autopkgtest --output-dir "$work/autopkgtest" "$game" "$data" "$work/source/pimbrook" -- null \
  >"$work/autopkgtest.log" 2>&1 || { tail -n 40 "$work/autopkgtest.log"; fail "autopkgtest failed"; }
grep -E '^[a-z-]+ +(PASS|FAIL|SKIP)' "$work/autopkgtest.log" | sort -u
echo "autopkgtest passed in ${SECONDS} s"

echo "-- purge"
for p in pimbrook pimbrook-data; do
  [ "$(dpkg-query -W -f '${Version}' "$p" 2>/dev/null)" = "$version" ] || fail "$p $version is not installed"
  dpkg-query -L "$p" >>"$work/installed"
done
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq pimbrook pimbrook-data >/dev/null
for p in pimbrook pimbrook-data; do
  ! dpkg-query -W -f '${Status}' "$p" 2>/dev/null | grep -q ' installed$' || fail "$p is still installed"
done
left=()
while read -r f; do
  [ -e "$f" ] && [ ! -d "$f" ] && left+=("$f")
done <"$work/installed"
for d in /usr/share/games/pimbrook /usr/share/doc/pimbrook /usr/share/doc/pimbrook-data; do
  [ -e "$d" ] && left+=("$d")
done
((${#left[@]} == 0)) || fail "apt-get purge left: ${left[*]}"
echo "purged: nothing of either package is left"
echo "packages checked: $(basename "$game") $(basename "$data")"
