#!/usr/bin/env bash
# Installs what is missing, builds, generates the data and runs every test.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build"
cd "$top/build"
# A private X server, so the window tests run too (xvfb from the set-up).
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600
