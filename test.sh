#!/usr/bin/env bash
# Installs what is missing, builds, generates the data and runs every test.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build"
cd "$top/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
