#!/usr/bin/env bash
# The title's screens in a real window under Xvfb, pressed with xdotool as a player would:
#  1. F1 shows the help and a key brings the title back pixel for pixel, also after P (no key
#     of the title) was pressed;
#  2. with a French (AZERTY) layout the help names the dash key as that keyboard labels it:
#     its picture differs from the QWERTY one (W for the key at Z's place);
#  3. the options (Tab) change the window scale at once, and it is kept in settings.conf;
#  4. a stage file that cannot be read: the box, then status 4 once it is closed;
#  5. Escape, Escape on the title ends the program with status 0;
#  6. F12 while paused saves the paused picture at once.
# XDG_DATA_HOME, XDG_CONFIG_HOME and HOME point into a temporary folder.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wait_for_window.sh"
build="${1:?usage: screens_test.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"
exe="$build/src/pimbrook"
work="$(mktemp -d)"
trap 'kill ${game:-} ${xvfb:-} 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

start_own_x_server "$work"
mkdir -p "$work/home"
export DISPLAY="$display" SDL_AUDIODRIVER=dummy HOME="$work/home" \
       XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
cd "$work"
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
take_focus() {
  xdotool mousemove --window "$window" 100 100 2>/dev/null || true
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}
press() { xdotool windowfocus --sync "$window" key "$1"; sleep 0.5; }
shot() { import -window "$window" "$work/$1.png"; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = "0" ]; }
start() {
  "$exe" --nosound --nomusic "$@" >"$work/game.log" 2>&1 &
  game=$!
  window="$(wait_for_window)"
  [ -n "$window" ] || { fail "no game window"; cat "$work/game.log"; exit 1; }
  take_focus
  sleep 1
}
# Sets rc to the status the game ends with. Not run in a command substitution: only this shell,
# the game's parent, can wait for it and learn its status.
# A game still running after 30 s (a slow sanitizer build is given that long) is ended.
ended_with() {
  rc=0
  for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && kill -KILL "$game"
  wait "$game" || rc=$?
  game=""
}
help_page_two() {  # F1, Right: the keys page
  press F1; press Right; shot "$1"; press Escape
}

setxkbmap -display "$display" us
start --scale 1
shot title
press F1
shot help
same help title && fail "F1 showed no help"
press q
shot back
same back title || fail "the title did not come back as it was after the help"
help_page_two keys-us
setxkbmap -display "$display" fr
sleep 0.5
help_page_two keys-fr
same keys-us keys-fr && fail "the help names the keys alike on QWERTY and AZERTY"
setxkbmap -display "$display" us
sleep 0.3

# P on the title, where it does nothing, leaves the title's screens answering: F1 opens the
# help, a key closes it, F2 then opens the best runs and Escape brings the title back.
press p
press F1
shot p-help
same p-help help || fail "F1 after P showed no help"
press q
press F2
shot p-runs
same p-runs title && fail "after P and the help the title no longer answered F2"
press Escape
shot p-back
same p-back title || fail "the title did not come back after P, the help and the best runs"

# The options: the first line is the window scale, "fit the desktop" when none is kept, after
# the largest scale that fits (2 on this screen); Left makes it 2, Right makes it fit again.
press Tab
press Left
size="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
[ "$size" = "1024x864" ] || fail "the options' scale 2 gave a window of $size"
grep -q '^scale = 2$' "$work/config/pimbrook/settings.conf" 2>/dev/null || fail "scale 2 not kept"
press Right
grep -q '^scale' "$work/config/pimbrook/settings.conf" && fail "fit the desktop was not chosen again"
press Escape
press Escape
shot asked
same asked title && fail "Escape on the title asked nothing"
press Escape
ended_with
[ "$rc" = 0 ] || fail "Escape, Escape ended with status $rc"

# A stage file that cannot be opened: the box, closed with Return, then status 4.
"$exe" --nosound --nomusic --stage-file "$work/missing.dat" >"$work/game.log" 2>&1 &
game=$!
window=""
for _ in $(seq 100); do  # the box: the one window the process shows
  window="$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  fail "no message box for a missing stage file"
else
  sleep 0.5
  xdotool windowfocus --sync "$window" key Return || true
  ended_with
  [ "$rc" = 4 ] || fail "a missing stage file ended with status $rc"
fi
grep -q "^pimbrook: cannot open the stage file $work/missing.dat" "$work/game.log" || fail "no line naming the stage file"

# F12 while paused: the picture is saved while play stays paused.
mkdir -p "$work/pictures"
XDG_PICTURES_DIR="$work/pictures" start --stage 1 --scale 1
sleep 5.5      # the intro: play starts at 5 s
press p
press F12
sleep 0.5
ls "$work/pictures"/pimbrook-*.png >/dev/null 2>&1 || fail "F12 while paused saved no picture"
kill -TERM "$game"; wait "$game" || true; game=""

[ "$failed" = 0 ] && echo "screens under Xvfb: all held"
exit $((failed > 0))
