#!/usr/bin/env bash
# Builds the Debian package in a clean copy of the tree and leaves
# pimbrook_<version>_<arch>.deb (with its debug symbols, .buildinfo and .changes) in OUTDIR.
# Nothing is taken from an existing build folder. DEB_BUILD_OPTIONS=nocheck skips the test suite.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: package.sh OUTDIR}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

version="$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
src="$work/pimbrook-$version"
mkdir -p "$src"

# The files git tracks, as they are in the working tree now (a new file counts once added), so
# no build folder or other leftover comes along; outside a git checkout, all but build folders.
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$top" && git ls-files -z --cached |
     xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
     tar --null --files-from=- -cf -) | tar -xf - -C "$src"
else
  tar -C "$top" --exclude='./build*' --exclude='./out' --exclude='./.git' -cf - . | tar -xf - -C "$src"
fi

(cd "$src" && dpkg-buildpackage -us -uc -b -Jauto) >"$work/build.log" 2>&1 || {
  tail -n 60 "$work/build.log"
  cp "$work/build.log" "$out/"
  echo "package.sh: dpkg-buildpackage failed (last lines above, whole log in $out/build.log)" >&2
  exit 1
}
deb="pimbrook_${version}_${arch}.deb"
[ -f "$work/$deb" ] || { echo "package.sh: $deb was not made" >&2; exit 1; }
cp "$work"/pimbrook*_"${version}"_"${arch}".* "$work/build.log" "$out/"
echo "$out/$deb"
