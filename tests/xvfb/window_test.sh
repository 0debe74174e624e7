#!/usr/bin/env bash
# A real window under Xvfb: install the game into a temporary prefix, start it from another
# folder, check that the title appears in a window of the expected size, press Z, check that the
# stage intro appears, and compare its picture with a headless run's screenshot of that moment.
set -euo pipefail
build="${1:?usage: window_test.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"
work="$(mktemp -d)"
trap 'kill ${game:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
exe="$prefix/bin/pimbrook"
[ -x "$exe" ] || { echo "not installed: $exe"; exit 1; }

display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
# Kept settings and the high score go to the temporary folder, never the real home.
export XDG_DATA_HOME="$work/xdg-data" XDG_CONFIG_HOME="$work/xdg-config"

mkdir -p "$work/elsewhere" && cd "$work/elsewhere"
# The same moment headless: stage 1 shown still at the start of its intro.
"$exe" --headless --stage 1 --seed 7 --run-ms 300 --screenshot "$work/headless.png" >/dev/null 2>&1

# One try: start the game, check its title window, press Z, compare the intro's picture.
# Returns 0 on a match, 1 on a hard failure, 2 when the key was held too long (timing under load).
attempt() {
  "$exe" --scale 1 --seed 7 --nomusic >"$work/game.log" 2>&1 &
  game=$!
  local window=""
  for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --name 'Pimbrook!!' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "FAIL: no game window"; cat "$work/game.log"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ "$WIDTH" != 512 ] || [ "$HEIGHT" != 432 ]; then
    echo "FAIL: window is ${WIDTH}x${HEIGHT}, expected 512x432"; return 1
  fi
  echo "ok: title window 512x432"
  sleep 0.5
  import -window "$window" "$work/title.png"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  # Held for longer than one title poll (80 ms) and shorter than one intro tick (100 ms), so
  # the title starts the stage and the intro does not skip straight into play.
  xdotool keydown --window "$window" z; sleep 0.09; xdotool keyup --window "$window" z
  sleep 0.5
  import -window "$window" "$work/intro.png"
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  local title_diff intro_diff
  title_diff="$(compare -metric AE "$work/title.png" "$work/headless.png" null: 2>&1 || true)"
  intro_diff="$(compare -metric AE "$work/intro.png" "$work/headless.png" null: 2>&1 || true)"
  echo "intro vs headless: $intro_diff differing pixels; title vs headless: $title_diff"
  [ "$title_diff" != 0 ] || { echo "FAIL: the title looks like the stage"; return 1; }
  [ "$intro_diff" = 0 ] && return 0
  return 2
}

for try in 1 2 3; do
  rc=0; attempt || rc=$?
  [ "$rc" = 0 ] && { echo "ok: intro picture matches the headless run"; break; }
  [ "$rc" = 1 ] && exit 1
  echo "the intro had already turned into play (try $try); again"
done
[ "$rc" = 0 ] || { echo "FAIL: the window's intro picture differs from the headless screenshot"; exit 1; }
echo "1 passed, 0 failed"
