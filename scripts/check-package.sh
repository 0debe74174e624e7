#!/usr/bin/env bash
# Checks a built pimbrook .deb: lintian (no error, no warning), the file list (everything in the
# Debian games layout, the data set the same as a plain install's), the fonts and soundfont among
# its dependencies, and the unpacked game playing headless from another folder.
#   check-package.sh DEB PLAIN_BUILD_DIR
set -euo pipefail
deb="${1:?usage: check-package.sh DEB PLAIN_BUILD_DIR}"
plain="${2:?usage: check-package.sh DEB PLAIN_BUILD_DIR}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "-- lintian"
lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian reports an error or a warning"

echo "-- file list"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print substr($6, 2)}' | sort >"$work/files"
required=(
  /usr/games/pimbrook /usr/games/pimbrook-stagetool
  /usr/share/applications/io.github.pimbrook.pimbrook.desktop
  /usr/share/metainfo/io.github.pimbrook.pimbrook.metainfo.xml
  /usr/share/icons/hicolor/48x48/apps/io.github.pimbrook.pimbrook.png
  /usr/share/icons/hicolor/128x128/apps/io.github.pimbrook.pimbrook.png
  /usr/share/icons/hicolor/256x256/apps/io.github.pimbrook.pimbrook.png
  /usr/share/man/man6/pimbrook.6.gz /usr/share/man/man6/pimbrook-stagetool.6.gz
  /usr/share/doc/pimbrook/copyright /usr/share/doc/pimbrook/changelog.gz
)
for f in "${required[@]}"; do grep -qxF "$f" "$work/files" || fail "$f is missing from the package"; done
stray="$(grep -vE '^/usr/(games/pimbrook(-stagetool)?|share/(games/pimbrook|applications|metainfo|icons/hicolor|man/man6|doc/pimbrook)/.*)$' "$work/files" || true)"
[ -z "$stray" ] || fail "files outside the games layout: $stray"
# The data set: exactly what a plain install puts into <prefix>/share/pimbrook.
cmake --install "$plain" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix/share/pimbrook" && find . -type f | sed 's|^\.|/usr/share/games/pimbrook|' | sort) >"$work/data.want"
grep '^/usr/share/games/pimbrook/' "$work/files" >"$work/data.got" || true
diff -u "$work/data.want" "$work/data.got" || fail "the packaged data set differs from a plain install's"
echo "$(wc -l <"$work/files") files in the games layout"

echo "-- dependencies"
depends="$(dpkg-deb -f "$deb" Depends)"
for p in fonts-ipafont-gothic timgm6mb-soundfont libsdl2-2.0-0 libfluidsynth3; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done

echo "-- the unpacked game, from another folder"
dpkg-deb -x "$deb" "$work/root"
mkdir "$work/elsewhere" && cd "$work/elsewhere"
game=("$work/root/usr/games/pimbrook" --headless --stage 1 --seed 1 --run-ms 6000 --dump-state "$work/state.json")
# Where user namespaces allow it, the unpacked /usr/share is laid over the system's in a private
# mount namespace, so the game finds its data by its own lookup; elsewhere it is named by --data.
overlay="mount -t overlay overlay -o lowerdir=$work/root/usr/share:/usr/share /usr/share"
if unshare --mount --map-root-user sh -c "$overlay" 2>/dev/null; then
  echo "the game's own lookup, over /usr/share/games/pimbrook"
  unshare --mount --map-root-user sh -c "$overlay && exec \"\$@\"" sh "${game[@]}" >/dev/null ||
    fail "the game did not run from its installed data"
else
  echo "no mount namespace here: the data named by --data"
  "${game[@]}" --data "$work/root/usr/share/games/pimbrook" >/dev/null || fail "the game did not run"
fi
# Play has started once the play timer runs and ticks are counted (the intro ends at 5000 ms).
grep -q '"timer1": true' "$work/state.json" && grep -qE '"tickCount": [1-9]' "$work/state.json" || fail "stage 1 did not reach play: $(head -c 200 "$work/state.json")"
"$work/root/usr/games/pimbrook-stagetool" check "$work/root/usr/share/games/pimbrook/dat/"*.dat ||
  fail "the packaged stages break a rule"
for page in pimbrook pimbrook-stagetool; do
  man -l "$work/root/usr/share/man/man6/$page.6.gz" >"$work/page" 2>&1
  grep -q "^NAME" "$work/page" || fail "man page $page does not render"
done
echo "package checked: $(basename "$deb")"
