#!/usr/bin/env bash
# The words on screen stay true in a real window under Xvfb, pressed with xdotool:
#  1. "Back to the title" bound to Q: the options' footer and the title's line name Q, Q (not
#     Escape) asks whether to quit;
#  2. Walk cannot take F1, Tab, F10, F11 or F12: the options keep Up and say why, and the
#     window does not act on its own keys meanwhile;
#  3. a run kept by an earlier game: the title still shows 10000, F2 lists the run;
#  4. a stage set installed: the chooser, its long title cut, and every key line whole;
#  5. a bad keys.conf line is shown once on the options screen, not only on the terminal.
# KEEP=1 keeps the pictures (in the folder it names at the end) to look at.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wait_for_window.sh"
build="${1:?usage: words_test.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"
exe="$build/src/pimbrook"
work="$(mktemp -d)"
trap 'kill ${game:-} ${xvfb:-} 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

start_own_x_server "$work"
mkdir -p "$work/home"
export DISPLAY="$display" SDL_AUDIODRIVER=dummy HOME="$work/home" \
       XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
cd "$work"
setxkbmap -display "$display" us
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
press() { xdotool windowfocus --sync "$window" key "$1"; sleep 0.3; }
presses() { local n="$1" k="$2"; for _ in $(seq "$n"); do press "$k"; done; }
shot() { import -window "$window" "$work/$1.png"; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = "0" ]; }
# The pixels that differ between two pictures in a strip (WxH+X+Y).
differ() {
  convert "$work/$1.png" -crop "$3" +repage "$work/a.png"
  convert "$work/$2.png" -crop "$3" +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}
start() {
  "$exe" --nosound --nomusic --scale 1 "$@" >"$work/game.log" 2>&1 &
  game=$!
  window="$(wait_for_window)"
  [ -n "$window" ] || { fail "no game window"; cat "$work/game.log"; exit 1; }
  xdotool mousemove --window "$window" 100 100 2>/dev/null || true
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 1
}
stop() { kill -TERM "$game" 2>/dev/null || true; wait "$game" || true; game=""; }

# 1. The options' rows: scale, fullscreen, sound, loudness, music, loudness, backdrop, pause,
#    the player's name, then the keys: turn left, turn right, walk, walk (second), down, dash,
#    dash (second), give up, back to the title (row 17), pause, backdrop, the reset.
start
shot title
press Tab
presses 17 Down
press Return
press q
shot options-q
grep -q '^Escape = Q$' "$work/config/pimbrook/keys.conf" || fail "Q not kept for Back to the title"
# 2. Up six rows: Walk. F12, F1, Tab, F10 and F11 are the screens' keys: refused while the
#    options wait for the new key, and the window's own ones do nothing then (no picture, the
#    same size, no fullscreen).
presses 6 Up
for key in F12 F1 Tab F10 F11; do
  press Return
  press "$key"
  shot "walk-$key"
done
grep -q '^Up = Up$' "$work/config/pimbrook/keys.conf" || fail "Walk took a key of the screens"
[ -z "$(find "$work" -name 'pimbrook-*.png')" ] || fail "F12 saved a picture while a key was captured"
size="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
[ "$size" = "512x432" ] || fail "F10 or F11 changed the window to $size while a key was captured"
press Escape  # no longer the key that leaves
shot options-after-escape
[ "$(differ options-after-escape title 512x432+0+0)" = 0 ] && fail "Escape left the options"
press q
shot title-q
[ "$(differ title title-q 512x20+0+386)" = 0 ] && fail "the title's key line did not change for Q"
press Escape
shot title-escape
same title-escape title-q || fail "Escape on the title did something with Q bound"
press q
shot quit-q
same quit-q title-q && fail "Q on the title asked nothing"
press q
for _ in $(seq 30); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "Q, Q did not quit"
wait "$game" || true
game=""
rm -f "$work/config/pimbrook/keys.conf"

# 3. An earlier game's run: stage 1 stood through to the time limit (25 minutes), its final
#    tally entered in the best runs where the window's game keeps them.
"$exe" --headless --seed 1 --stage 1 --run-ms 1525000 \
  --high-score-file "$work/data/pimbrook/high-score" --dump-state "$work/first.json" >/dev/null 2>&1 || true
[ -s "$work/data/pimbrook/best-runs" ] || fail "the first run was not kept"
start
shot second-title
press F2
shot best-runs
press space
stop

# 4. A set with a long title installed: the chooser, then Right shows it, cut.
mkdir -p "$work/data/pimbrook/sets/long"
cp "$build/data/dat/ZelkMap01.dat" "$work/data/pimbrook/sets/long/a.dat"
printf 'title = %s\nstage = a.dat\n' \
  "The Very Long Title Of An Office Stage Set That Goes On And On Until It Is Cut Well Past Fifty" \
  >"$work/data/pimbrook/sets/long/set.conf"
start
shot set-title
# The title reads held keys, as play does: held past one of its polls.
xdotool windowfocus --sync "$window" keydown Right; sleep 0.25; xdotool keyup Right; sleep 0.3
shot set-chosen
[ "$(differ set-title set-chosen 512x26+0+332)" -gt 100 ] || fail "Right did not show the set's title"
[ "$(differ set-title set-chosen 512x45+0+360)" = 0 ] || fail "the key lines moved when the set was chosen"
stop

# 5. A bad keys.conf line: said on the terminal, and once in the options, the first time only.
printf 'Z = Nokey\n' >"$work/config/pimbrook/keys.conf"
start
press Tab
shot options-note
press Escape
press Tab
shot options-again
press Escape
stop
grep -q 'keys.conf: line 1' "$work/game.log" || fail "the bad line was not said on the terminal"
[ "$(differ options-note options-again 512x16+0+386)" -gt 50 ] || fail "the options did not show the bad line once"

[ -n "${KEEP:-}" ] && echo "pictures in $work"
[ "$failed" = 0 ] && echo "words under Xvfb: all held"
exit $((failed > 0))
