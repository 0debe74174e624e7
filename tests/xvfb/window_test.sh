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

mkdir -p "$work/elsewhere" && cd "$work/elsewhere"
"$exe" --scale 1 --seed 7 --nomusic >"$work/game.log" 2>&1 &
game=$!

window=""
for _ in $(seq 100); do
  window="$(xdotool search --sync --onlyvisible --name 'Pimbrook!!' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no game window"; cat "$work/game.log"; exit 1; }

eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$WIDTH" != 512 ] || [ "$HEIGHT" != 432 ]; then
  echo "FAIL: window is ${WIDTH}x${HEIGHT}, expected 512x432"; exit 1
fi
echo "ok: title window 512x432"

sleep 0.5
import -window "$window" "$work/title.png"
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool keydown --window "$window" z; sleep 0.3; xdotool keyup --window "$window" z
sleep 0.5
import -window "$window" "$work/intro.png"

# The same moment headless: stage 1 shown still at the start of its intro.
"$exe" --headless --stage 1 --seed 7 --run-ms 300 --screenshot "$work/headless.png" >/dev/null 2>&1
diff_pixels="$(compare -metric AE "$work/intro.png" "$work/headless.png" null: 2>&1 || true)"
title_diff="$(compare -metric AE "$work/title.png" "$work/headless.png" null: 2>&1 || true)"
echo "intro vs headless: $diff_pixels differing pixels; title vs headless: $title_diff"
if [ "$diff_pixels" != 0 ]; then
  echo "FAIL: the window's intro picture differs from the headless screenshot"
  cp "$work"/*.png /tmp/ 2>/dev/null || true
  exit 1
fi
[ "$title_diff" != 0 ] || { echo "FAIL: Z did not leave the title"; exit 1; }
echo "ok: intro picture matches the headless run"
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
echo "1 passed, 0 failed"
