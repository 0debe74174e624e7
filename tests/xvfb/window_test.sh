#!/usr/bin/env bash
# A real window under Xvfb with no window manager: install the game into a temporary prefix,
# start it from another folder (one holding a stray dat/, as a home folder may), check that the
# title appears in a window of the expected size with the game's class and icon, press Z, check
# that the stage intro appears, and compare its picture with a headless run's screenshot of that
# moment. Then F12 into the Pictures folder of user-dirs.dirs, and a --scale too large for the
# 1280x1024 screen.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wait_for_window.sh"
build="${1:?usage: window_test.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"
work="$(mktemp -d)"
trap 'kill ${game:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
exe="$prefix/bin/pimbrook"
[ -x "$exe" ] || { echo "not installed: $exe"; exit 1; }

display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
# Kept settings and the high score go to the temporary folder, never the real home.
export XDG_DATA_HOME="$work/xdg-data" XDG_CONFIG_HOME="$work/xdg-config" XDG_CACHE_HOME="$work/xdg-cache"

mkdir -p "$work/elsewhere/dat" && cd "$work/elsewhere"
# The same moment headless: stage 1 shown still at the start of its intro.
"$exe" --headless --stage 1 --seed 7 --run-ms 300 --screenshot "$work/headless.png" >/dev/null 2>&1

# One try: start the game, check its title window, press Z, compare the intro's picture.
# Returns 0 on a match, 1 on a hard failure, 2 when the key was held too long (timing under load).
attempt() {
  "$exe" --scale 1 --seed 7 --nomusic >"$work/game.log" 2>&1 &
  game=$!
  local window
  window="$(wait_for_window)"
  [ -n "$window" ] || { echo "FAIL: no game window"; cat "$work/game.log"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ "$WIDTH" != 512 ] || [ "$HEIGHT" != 432 ]; then
    echo "FAIL: window is ${WIDTH}x${HEIGHT}, expected 512x432"; return 1
  fi
  echo "ok: title window 512x432"
  local class icon
  class="$(xprop -id "$window" WM_CLASS)"
  [ "$class" = 'WM_CLASS(STRING) = "pimbrook", "pimbrook"' ] || { echo "FAIL: $class"; return 1; }
  grep -q '^StartupWMClass=pimbrook$' "$prefix/share/applications/"*.desktop ||
    { echo "FAIL: the installed desktop file does not name the window class pimbrook"; return 1; }
  icon="$(xprop -id "$window" _NET_WM_ICON | head -n 1)"
  case "$icon" in *"Icon (48 x 48)"*) ;; *) echo "FAIL: no 48 px window icon: $icon"; return 1 ;; esac
  echo "ok: window class pimbrook, as the desktop file says, and a 48 px icon"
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
# The window of a run started in the background with its output in $work/$1.log.
window_of() { wait_for_window; }

# F12: the picture goes into the Pictures folder named in user-dirs.dirs, said on standard output,
# and the note over the window is gone after two seconds.
home="$work/home"
mkdir -p "$home/.config" "$home/Bilder"
printf '# xdg-user-dirs\nXDG_PICTURES_DIR="$HOME/Bilder"\n' >"$home/.config/user-dirs.dirs"
HOME="$home" XDG_CONFIG_HOME= XDG_PICTURES_DIR= "$exe" --scale 1 --seed 7 --nomusic >"$work/f12.log" 2>&1 &
game=$!
window="$(window_of)"
[ -n "$window" ] || { echo "FAIL: no game window for F12"; cat "$work/f12.log"; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$window" key F12
for _ in $(seq 30); do [ -e "$home/Bilder/pimbrook-001.png" ] && break; sleep 0.1; done
sleep 0.3
import -window "$window" "$work/noted.png"
sleep 2.5
import -window "$window" "$work/after-note.png"
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
[ -s "$home/Bilder/pimbrook-001.png" ] || { echo "FAIL: F12 wrote nothing into ~/Bilder"; cat "$work/f12.log"; exit 1; }
grep -q "saved the picture as $home/Bilder/pimbrook-001.png" "$work/f12.log" || { echo "FAIL: F12 said nothing"; cat "$work/f12.log"; exit 1; }
noted="$(compare -metric AE "$work/noted.png" "$home/Bilder/pimbrook-001.png" null: 2>&1 || true)"
after="$(compare -metric AE "$work/after-note.png" "$home/Bilder/pimbrook-001.png" null: 2>&1 || true)"
echo "F12: note $noted differing pixels, after two seconds $after"
[ "$noted" != 0 ] || { echo "FAIL: no note over the window"; exit 1; }
[ "$after" = 0 ] || { echo "FAIL: the note stayed, or the saved picture holds it"; exit 1; }
echo "ok: F12 saved into the user-dirs Pictures folder; the note showed and went"

# --scale 4 (2048x1728) does not fit 1280x1024: the largest that does, said in one line.
"$exe" --scale 4 --seed 7 --nomusic >"$work/scale.log" 2>&1 &
game=$!
window="$(window_of)"
[ -n "$window" ] || { echo "FAIL: no game window at --scale 4"; cat "$work/scale.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
if [ "$WIDTH" -gt 1280 ] || [ "$HEIGHT" -gt 1024 ]; then echo "FAIL: --scale 4 gives ${WIDTH}x${HEIGHT}"; exit 1; fi
grep -q -- "--scale 4 does not fit the 1280x1024 desktop, using --scale 2" "$work/scale.log" ||
  { echo "FAIL: the scale change was not said"; cat "$work/scale.log"; exit 1; }
echo "ok: --scale 4 came down to ${WIDTH}x${HEIGHT}"
echo "1 passed, 0 failed"
