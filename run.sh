#!/usr/bin/env bash
# Plays the game: installs what building and playing need (if missing), builds the game and its
# data only (Release, no tests, in build-play/), and starts it. Options go to the game
# (./run.sh --stage 3). The tests and their tools stay with ./test.sh.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
dir="$top/build-play"
"$top/scripts/setup.sh" --play
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIMBROOK_TESTS=OFF >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target pimbrook gamedata
exec "$dir/src/pimbrook" --data "$dir/data" "$@"
