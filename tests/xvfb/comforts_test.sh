#!/usr/bin/env bash
# The player's comforts in a real window under Xvfb:
#  1. a run with --record (no --seed: the seed is drawn and recorded), walks, a dash and a pause
#     pressed with xdotool, ended by SIGTERM; its headless replay writes the same trace, line for
#     line;
#  2. F10 changes the window's size, and the next start without options opens at that size.
# XDG_DATA_HOME, XDG_CONFIG_HOME and HOME point into a temporary folder: nothing touches the
# real home.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wait_for_window.sh"
build="${1:?usage: comforts_test.sh BUILD_DIR}"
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

# The game window's id, once it is shown.
find_window() { wait_for_window; }
# Without a window manager the keyboard focus follows the pointer: put it over the game too.
take_focus() {
  xdotool mousemove --window "$window" 100 100 2>/dev/null || true
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}
hold() {  # hold KEY for SECONDS
  xdotool keydown --window "$window" "$1"; sleep "$2"; xdotool keyup --window "$window" "$1"
}
stop_game() {
  kill -TERM "$game"
  local rc=0
  wait "$game" || rc=$?
  game=""
  [ "$rc" = 0 ] || fail "the game ended with status $rc on SIGTERM"
}

# 1. Record in a window, replay headless. Returns 2 when the keys came too late or too early
# for a dash (timing under load: tried again), 1 on a failure.
record_and_replay() {
  "$exe" --stage 1 --nomusic --record "$work/run.keys" --trace "$work/window.jsonl" \
         --dump-state "$work/window.json" >"$work/game.log" 2>&1 &
  game=$!
  window="$(find_window)"
  [ -n "$window" ] || { echo "FAIL: no game window"; cat "$work/game.log"; return 1; }
  take_focus
  sleep 5.6       # the intro: play starts at 5 s
  hold Left 0.4   # a turn: she faces down
  hold Up 1.0     # walks down to the wall
  sleep 0.4
  hold Right 0.3  # two turns: her back to the wall, so Z charges
  sleep 0.4
  hold z 0.6      # charge, and the dash on release
  sleep 1.0       # the dash
  xdotool key --window "$window" p   # a tap: pauses
  sleep 0.6
  xdotool key --window "$window" p   # resumes
  hold Right 0.5
  hold Down 0.3
  sleep 0.3
  stop_game
  [ -s "$work/window.jsonl" ] || { echo "FAIL: the window run wrote no trace"; cat "$work/game.log"; return 1; }
  head -n 1 "$work/run.keys" | grep -Eq '^# pimbrook seed [0-9]+ stage 1$' ||
    { echo "FAIL: recording header: $(head -n 1 "$work/run.keys")"; return 1; }
  grep -q '"paused": *false' "$work/window.json" || { echo "FAIL: no \"paused\": false in the dump"; return 1; }
  # Keys lost on the way (the focus went elsewhere under load) leave nothing to compare.
  grep -q ' P' "$work/run.keys" || { echo "the pause taps did not reach the game: $(tr '\n' ' ' <"$work/run.keys")"; return 2; }
  local last_ms lines
  last_ms="$(tail -n 1 "$work/window.jsonl" | sed -E 's/^\{"time_ms": *([0-9]+).*/\1/')"
  "$exe" --headless --keys "$work/run.keys" --run-ms "$last_ms" --trace "$work/replay.jsonl" >/dev/null 2>&1
  lines="$(wc -l <"$work/window.jsonl")"
  if ! cmp -s "$work/window.jsonl" "$work/replay.jsonl"; then
    echo "FAIL: the replay's trace differs from the window's ($lines lines in the window run)"
    diff <(cut -c1-200 "$work/window.jsonl") <(cut -c1-200 "$work/replay.jsonl") | head -n 6 || true
    return 1
  fi
  echo "ok: the headless replay's trace equals the window's, $lines lines up to $last_ms ms"
  local gap
  gap="$(python3 -c "
import json
t=[json.loads(l)['time_ms'] for l in open('$work/window.jsonl')]
print(max(b-a for a,b in zip(t,t[1:])))")"
  [ "$gap" -ge 300 ] || { echo "FAIL: no gap in the play ticks while paused (largest $gap ms)"; return 1; }
  grep -q '"state": *"Dashing"' "$work/window.jsonl" || { echo "no dash: $(tr '\n' ' ' <"$work/run.keys")"; return 2; }
  echo "ok: walks, a dash and a pause (${gap} ms without a tick) recorded"
}
for try in 1 2 3; do
  rc=0; record_and_replay || rc=$?
  [ "$rc" = 2 ] || break
  echo "the keys came out of step (try $try); again"
done
[ "$rc" = 0 ] || fail "record and replay"

# 2. F10 steps the scale; the next start opens at the new size.
size_of() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "${WIDTH}x${HEIGHT}"; }
start_game() {  # start_game ARGS...: sets game and window; the window's size after it settled
  "$exe" --nomusic "$@" >"$work/game.log" 2>&1 &
  game=$!
  window="$(find_window)"
  [ -n "$window" ] || { echo "FAIL: no game window"; cat "$work/game.log"; exit 1; }
  sleep 0.5
  take_focus
}
start_game
first="$(size_of "$window")"
xdotool key --window "$window" F10
# Under load the resize can take a while to reach the X server: wait for it, up to 10 s.
for _ in $(seq 100); do
  second="$(size_of "$window")"
  [ "$second" != "$first" ] && break
  sleep 0.1
done
stop_game
[ "$first" != "$second" ] || fail "F10 left the window at $first"
kept_scale="$(sed -n 's/^scale = //p' "$work/config/pimbrook/settings.conf" 2>/dev/null)"
[ "$kept_scale" = "$(( ${second%%x*} / 512 ))" ] || fail "settings.conf holds scale '$kept_scale' for $second"
start_game
third="$(size_of "$window")"
stop_game
[ "$third" = "$second" ] || fail "the next start opened at $third, not $second"
echo "ok: F10 took the window from $first to $second; the next start opened at $third"
# An option on the command line wins for its run and is not kept, even when a key writes the
# settings in that run (F11 twice: fullscreen and back).
start_game --scale 2
wait_for_setting() {  # wait_for_setting LINE: until settings.conf holds LINE, up to 10 s
  for _ in $(seq 100); do
    grep -qx "$1" "$work/config/pimbrook/settings.conf" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "settings.conf never held '$1'"
}
xdotool key --window "$window" F11
wait_for_setting 'fullscreen = on'
xdotool key --window "$window" F11
wait_for_setting 'fullscreen = off'
stop_game
after="$(sed -n 's/^scale = //p' "$work/config/pimbrook/settings.conf")"
[ "$after" = "$kept_scale" ] || fail "--scale 2 changed the kept scale from $kept_scale to $after"
grep -q '^fullscreen = off$' "$work/config/pimbrook/settings.conf" || fail "fullscreen not kept as off"
echo "ok: --scale 2 was not kept (scale = $after)"

[ "$failed" = 0 ] || { echo "$failed failed"; exit 1; }
echo "2 passed, 0 failed"
