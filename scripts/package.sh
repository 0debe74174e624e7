#!/usr/bin/env bash
# Builds the Debian source and binary packages, lints them, and builds the binaries a second
# time to show that they are reproducible. The source package is 3.0 (quilt): the upstream
# tarball that scripts/release.sh makes from the files git tracks (without debian/), and
# debian/ as git tracks it. Leaves in OUTDIR:
#   pimbrook-<upstream>.tar.gz                                   the upstream release tarball
#   pimbrook_<version>.dsc, pimbrook_<upstream>.orig.tar.gz, pimbrook_<version>.debian.tar.xz
#                                                                 the source package
#   pimbrook_<version>_<arch>.deb, pimbrook-data_<version>_all.deb, pimbrook-dbgsym_..._<arch>.deb
#   the .buildinfo and .changes, build.log, lintian.log
#
#   package.sh OUTDIR
#
# DEB_BUILD_OPTIONS is passed to the first build (nocheck skips the suite, parallel=N sets the
# jobs; without parallel=N every processor is used). The second build unpacks the .dsc just made
# in another folder, under another umask, time zone and locale, later, with nocheck, and every
# .deb it makes must equal the first build's byte for byte (cmp; diffoscope shows how they differ
# otherwise). PIMBROOK_REPRODUCIBLE=no leaves the second build out.
# Nothing is taken from an existing build folder, and the source package must hold only files
# that git tracks.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: package.sh OUTDIR}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
fail() { echo "package.sh: $*" >&2; exit 1; }

version="$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)"
upstream="${version%-*}"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
jobs=()
[[ " ${DEB_BUILD_OPTIONS:-} " == *" parallel="* ]] || jobs=(-Jauto)

# Builds in the unpacked source folder $1, logging to $2; the remaining arguments go to
# dpkg-buildpackage.
build() {
  local dir="$1" log="$2"
  shift 2
  (cd "$dir" && dpkg-buildpackage -us -uc "$@") >"$log" 2>&1 || {
    tail -n 60 "$log"
    cp "$log" "$out/"
    fail "dpkg-buildpackage failed in $dir (last lines above, whole log in $out/$(basename "$log"))"
  }
}

# The files git tracks, as they are in the working tree now (a new file counts once added).
tracked() {
  (cd "$top" && git ls-files -z --cached | xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\n" "$f"; done' sh)
}

# The address the project is found at, once in the metainfo; the Debian files that name it
# must say the same.
address="$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$top"/dist/*.metainfo.xml)"
[ -n "$address" ] || fail "the metainfo has no homepage address"
grep -qxF "Homepage: $address" "$top/debian/control" || fail "debian/control's Homepage is not $address (the metainfo's)"
grep -qF "$address/" "$top/debian/watch" || fail "debian/watch does not look for the releases at $address"
grep -qxF "Repository: $address.git" "$top/debian/upstream/metadata" || fail "debian/upstream/metadata's Repository is not $address.git"

# 1. The upstream tarball (git archive of the tracked files, without debian/), the orig tarball
# of the source package; debian/ beside it as git tracks it.
git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1 || fail "$top is not a git checkout: the source is made from what git tracks"
tarball="$("$top/scripts/release.sh" "$out")"
[ "$(basename "$tarball")" = "pimbrook-$upstream.tar.gz" ] ||
  fail "the release is $(basename "$tarball"), but debian/changelog's version $version wants pimbrook-$upstream.tar.gz"
first="$work/first/pimbrook-$upstream"
mkdir -p "$first"
cp "$tarball" "$work/first/pimbrook_$upstream.orig.tar.gz"
tar -xzf "$tarball" -C "$work/first"
(cd "$top" && tracked | grep '^debian/' | tar --files-from=- -cf -) | tar -xf - -C "$first"
SECONDS=0
(umask 022 && build "$first" "$work/build.log" "${jobs[@]}")
echo "source and binary packages built in ${SECONDS} s (DEB_BUILD_OPTIONS='${DEB_BUILD_OPTIONS:-}')"
debs=("pimbrook_${version}_${arch}.deb" "pimbrook-data_${version}_all.deb" "pimbrook-dbgsym_${version}_${arch}.deb")
sources=("pimbrook_${version}.dsc" "pimbrook_${upstream}.orig.tar.gz" "pimbrook_${version}.debian.tar.xz")
for f in "${sources[@]}" "${debs[@]}"; do
  [ -f "$work/first/$f" ] || fail "$f was not made"
done
cp "$work/first"/pimbrook*_"${version}"[._]* "$work/first/pimbrook_${upstream}.orig.tar.gz" "$work/build.log" "$out/"
[ "$(sed -n 's/^Format: //p' "$out/pimbrook_${version}.dsc")" = "3.0 (quilt)" ] || fail "the source package is not 3.0 (quilt)"

# The source package holds the files git tracks and nothing else (no cache, no build folder).
{
  tar -tzf "$out/pimbrook_${upstream}.orig.tar.gz" | grep -v '/$' | sed 's|^[^/]*/||'
  tar -tJf "$out/pimbrook_${version}.debian.tar.xz" | grep -v '/$'
} | sort >"$work/source.files"
tracked | sort >"$work/tracked.files"
untracked="$(comm -23 "$work/source.files" "$work/tracked.files")"
[ -z "$untracked" ] || fail "the source package holds files git does not track: $(tr '\n' ' ' <<<"$untracked")"
missing="$(comm -13 "$work/source.files" "$work/tracked.files")"
[ -z "$missing" ] || fail "the source package lacks files git tracks: $(tr '\n' ' ' <<<"$missing")"
echo "source package: 3.0 (quilt), $(wc -l <"$work/source.files") files, each tracked by git"
# A second build on the same day cannot show the compiler's __DATE__; -Wdate-time (reproducible=
# +all in debian/rules) names any use of the date and time macros, so they fail here instead.
! grep -m 3 'might prevent reproducible builds' "$work/build.log" ||
  fail "the build uses __DATE__, __TIME__ or __TIMESTAMP__ (above; whole log in $out/build.log)"

# 2. Lintian on the source and the binaries, pedantic, experimental and with its notes: no error,
# no warning, and every other tag it gives is explained in docs/packaging.md. Left out: the
# warning that this first upload closes no bug; the sponsor adds the ITP bug it closes to
# debian/changelog (docs/packaging.md).
lintian --pedantic --display-info --display-experimental --info --fail-on error,warning \
  --suppress-tags initial-upload-closes-no-bugs "$out/pimbrook_${version}_${arch}.changes" \
  >"$out/lintian.log" 2>&1 || lint_status=$?
grep -v 'running with root privileges' "$out/lintian.log" || true
[ "${lint_status:-0}" -eq 0 ] || fail "lintian reports an error or a warning (see $out/lintian.log)"
unexplained=()
for tag in $(sed -n 's/^[IPXO]: [^:]*: \([^ ]*\).*/\1/p' "$out/lintian.log" | sort -u); do
  grep -qF "\`$tag\`" "$top/docs/packaging.md" || unexplained+=("$tag")
done
((${#unexplained[@]} == 0)) || fail "lintian tags not explained in docs/packaging.md: ${unexplained[*]}"
echo "lintian: no error, no warning; $(grep -c '^[IPXO]: ' "$out/lintian.log" || true) notes, each explained"

[ "${PIMBROOK_REPRODUCIBLE:-yes}" = no ] && exit 0

# 3. The same binaries again from the source package: another, longer folder, another umask, time
# zone and locale, a later time, and the suite left out.
second="$work/second/a/longer/path/than/the/first"
mkdir -p "$second"
SECONDS=0
(
  umask 077
  cd "$second"
  dpkg-source -x "$out/pimbrook_${version}.dsc" "pimbrook-$upstream" >"$work/unpack.log" 2>&1 ||
    { cat "$work/unpack.log"; fail "the source package does not unpack"; }
  export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8
  DEB_BUILD_OPTIONS="nocheck $(sed -n 's/.*\(parallel=[0-9]*\).*/\1/p' <<<"${DEB_BUILD_OPTIONS:-}")" \
    build "$second/pimbrook-$upstream" "$work/build-again.log" -b "${jobs[@]}"
)
differ=()
for f in "${debs[@]}"; do
  cmp -s "$out/$f" "$second/$f" || differ+=("$f")
done
if ((${#differ[@]})); then
  for f in "${differ[@]}"; do
    diffoscope --text "$out/${f%.deb}.diffoscope.txt" "$out/$f" "$second/$f" >/dev/null 2>&1 || true
    head -n 80 "$out/${f%.deb}.diffoscope.txt" 2>/dev/null || cmp "$out/$f" "$second/$f" || true
  done
  fail "not reproducible: ${differ[*]} differ between two builds (diffoscope output in $out)"
fi
echo "reproducible: a second build (nocheck) in ${SECONDS} s gave the same ${#debs[@]} .deb files (cmp)"
