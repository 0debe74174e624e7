#!/usr/bin/env bash
# The layer check itself: a tree that keeps the order passes; each kind of offence fails it
# with a line naming the file and the include.
set -euo pipefail
check="$(dirname "${BASH_SOURCE[0]}")/../../scripts/check-layers.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fails=0
tree() {  # a small tree: game includes platform, shell includes game and itself
  rm -rf "$work/src"
  mkdir -p "$work/src/platform" "$work/src/game/world" "$work/src/shell"
  printf '#pragma once\n' >"$work/src/platform/Bitmap.h"
  printf '#include "platform/Bitmap.h"\n#include <vector>\n' >"$work/src/game/world/World.h"
  printf '#include "game/world/World.h"\n#include "shell/Screen.h"\n' >"$work/src/shell/Screen.cpp"
}
expect() {  # expect STATUS TEXT: the check's status, and a line that holds TEXT
  local want="$1" text="$2" status=0 out
  out="$(python3 "$check" "$work/src")" || status=$?
  if [ "$status" != "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: wanted status $want and \"$text\"; got $status:"; echo "$out"; fails=$((fails + 1))
  else
    echo "ok: status $status, \"$text\""
  fi
}
tree; expect 0 ""
tree; printf '#include "shell/Screen.h"\n' >>"$work/src/game/world/World.h"
expect 1 'game/world/World.h:3: game includes "shell/Screen.h" of shell, a room above it'
tree; printf '#include "Bitmap.h"\n' >>"$work/src/platform/Bitmap.h"
expect 1 'platform/Bitmap.h:2: "Bitmap.h" is not written from src/'
tree; printf '#include "StageData.h"\n#include "tools/stagetool/StageData.h"\n' >"$work/src/game/world/Load.cpp"
expect 1 'game/world/Load.cpp:2: "tools/stagetool/StageData.h" is outside the rooms of src/'
tree; printf '#include <shell/Screen.h>\n#include <SDL2/SDL.h>\n' >"$work/src/game/world/Angle.cpp"
expect 1 'game/world/Angle.cpp:1: <shell/Screen.h> is a room'"'"'s header: write it in quotes'
tree; printf '#include "game/../shell/Screen.h"\n' >"$work/src/game/world/Climb.cpp"
expect 1 'game/world/Climb.cpp:1: "game/../shell/Screen.h" climbs out of its folder with ..'
tree; printf '#include "shell/Screen.h"\n' >"$work/src/game/world/Extra.hpp"
expect 1 'game/world/Extra.hpp:1: game includes "shell/Screen.h" of shell, a room above it'
tree; printf '#include <vector>\n#include <gtest/gtest.h>\n' >>"$work/src/game/world/World.h"
expect 0 ""
tree; mkdir -p "$work/src/extras"
expect 1 'extras/: a folder that is no room'
[ "$fails" = 0 ]
