#!/usr/bin/env bash
# Installs what is missing, builds, generates the data and starts the game.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build"
exec "$top/build/src/pimbrook" --data "$top/build/data" "$@"
