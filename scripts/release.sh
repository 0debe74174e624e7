#!/usr/bin/env bash
# Makes the upstream release tarball OUTDIR/pimbrook-VERSION.tar.gz with git archive: the files
# git tracks under the folder pimbrook-VERSION/, without debian/ (the Debian packaging is kept
# apart from the release, as a distribution's is). VERSION is the project's version in
# CMakeLists.txt. Prints the tarball's path.
#
#   scripts/release.sh OUTDIR [COMMIT]
#
# Without COMMIT it takes the tracked files as they are in the working tree now (a new file
# counts once added), so that a package can be built from work not yet committed. The tarball is
# the same byte for byte for the same files: git archive gives every file the time of the
# commit (for work not committed, the time of HEAD) and gzip -n writes no name or time.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: release.sh OUTDIR [COMMIT]}"
commit="${2:-}"
cd "$top"
version="$(sed -n 's/^project(pimbrook VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "release.sh: no version in CMakeLists.txt's project()" >&2; exit 1; }
if [ -z "$commit" ]; then
  # The working tree as a commit of its own (no branch or stash is changed), dated as HEAD.
  date="$(git log -1 --format=%cI HEAD)"
  commit="$(GIT_AUTHOR_DATE="$date" GIT_COMMITTER_DATE="$date" git stash create)"
  [ -n "$commit" ] || commit=HEAD
fi
mkdir -p "$out"
tarball="$(cd "$out" && pwd)/pimbrook-$version.tar.gz"
git archive --format=tar --prefix="pimbrook-$version/" "$commit" -- . ':(exclude)debian' | gzip -n -9 >"$tarball.new"
mv "$tarball.new" "$tarball"
echo "$tarball"
