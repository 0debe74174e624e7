#!/usr/bin/env bash
# Installs what is missing, builds, generates the data and runs every test:
#   1. the whole suite (unit, scenario, stage, tool, desktop and real-window tests) on the
#      optimised build, under a private X server;
#   1b. the platform tests in a build without the Linux desktop's own pieces (Xlib, ALSA);
#   2. the whole suite again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer;
#   3. replay determinism across both builds, a short soak and a short fuzz run;
#   4. the browser build (scripts/web.sh) replaying key timelines in headless Chromium, against
#      the desktop build: the same trace and picture;
#   5. the Debian source and binary packages, built from a clean copy of the tree, linted,
#      built again to compare, and their checks (autopkgtest, install and purge);
#   6. with --chroot only (they take minutes more): in fresh minimal Debian systems, the setup
#      where JACK 2 is installed, and the source package built with its suite as a sponsor
#      builds it, with its autopkgtests there (docs/packaging.md).
#   ./test.sh [--chroot]
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
chroot=no
case "${1:-}" in
  --chroot) chroot=yes ;;
  "") ;;
  *) echo "usage: $0 [--chroot]" >&2; exit 2 ;;
esac
if [ "$chroot" = yes ]; then "$top/scripts/setup.sh" --chroot; else "$top/scripts/setup.sh"; fi
"$top/scripts/build.sh" "$top/build" -DPIMBROOK_BENCH=ON

xvfb() { "$top/scripts/with-x.sh" "$@"; }

echo "== tests, optimised build"
(cd "$top/build" && xvfb ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

echo "== platform tests, built without the Linux desktop's own pieces"
cmake -S "$top" -B "$top/build-nox11" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIMBROOK_X11=OFF >/dev/null
cmake --build "$top/build-nox11" --parallel "$(nproc)" --target platform_tests gamedata
(cd "$top/build-nox11" && xvfb ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -L '^platform$')

# Without a display here: the window tests would only check the system's graphics drivers
# under the sanitizers (the real-window test still runs, on its own X server).
echo "== tests, sanitizer build"
"$top/scripts/sanitize.sh" "$top/build-asan"

echo "== replay determinism"
"$top/scripts/determinism.sh" "$top/build" "$top/build-asan" 3

echo "== soak"
SOAK_BUILD="$top/build-asan" "$top/scripts/soak.sh" 16 2

echo "== fuzz"
FUZZ_BUILD="$top/build-fuzz" "$top/scripts/fuzz.sh" 20

echo "== the browser build against the desktop one, in headless Chromium"
"$top/scripts/setup.sh" --web  # web.sh installs only what the page's build needs; the test wants Chromium
"$top/scripts/web.sh" "$top/build-web/page" >/dev/null
python3 "$top/web/webtest.py" "$top/build-web/page" "$top/build/src/pimbrook" "$top/build/data" "$top/build-web/webtest"
python3 "$top/web/webtest_editor.py" "$top/build-web/page" "$top/build/src/pimbrook" "$top/build/data" "$top/build-web/webtest-editor"

echo "== a second configure rebuilds nothing; the Debian package"
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" | grep -q "no work to do" || { echo "FAIL: a second configure made the build redo work"; exit 1; }
# The suite has run above, so the package builds without it (nocheck); package.sh lints the
# source and binaries and builds them twice to compare; check-package.sh runs autopkgtest.
rm -rf "$top/build-package"
SECONDS=0
DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" "$top/scripts/package.sh" "$top/build-package"
echo "packages built, linted and compared in ${SECONDS} s: $(cd "$top/build-package" && ls ./*.deb ./*.dsc | tr '\n' ' ')"
"$top/scripts/check-package.sh" "$top/build-package" "$top/build"

if [ "$chroot" = yes ]; then
  echo "== in fresh minimal systems: the setup where JACK 2 is installed; the package as a sponsor builds it"
  "$top/scripts/check-setup.sh"
  "$top/scripts/check-package.sh" --chroot "$top/build-package"
fi

# Each step above stops the run on its first failure; reaching here means all of them held.
if [ "$chroot" = yes ]; then
  echo "checks: 10 passed, 0 failed"
else
  echo "the two chroot checks did not run (./test.sh --chroot runs them: the setup with JACK 2, the package built in a fresh system)"
  echo "checks: 8 passed, 0 failed, 2 skipped"
fi
