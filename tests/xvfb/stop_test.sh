#!/usr/bin/env bash
# Ends that come from outside a window run: SIGHUP (the terminal the game was started from
# closing) in each screen, and the X server going away under a game and under the editor's play
# test. Each must end promptly with the files asked for written whole and nothing left in the
# temporary folders (no .pimbrook-* beside the files, no editor play folder): SIGHUP with status
# 0, as a close; the lost display with status 5, as --help says.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wait_for_window.sh"
build="${1:?usage: stop_test.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"
exe="$build/src/pimbrook"
data="$build/data"
work="$(mktemp -d)"
game="" xvfb=""
trap 'kill ${game:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
passed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; [ -f "$work/game.log" ] && cat "$work/game.log"; exit 1; }

# A server of its own for each case, on a display number nobody uses.
start_x() {
  start_own_x_server "$work"
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY="$display"
}
stop_x() { [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }; xvfb=""; }

# Starts the game (ARGS) with its files in $work/out and a temporary folder of its own; waits
# for the window named NAME.
launch() {
  local name="$1"; shift
  window_name="$name"
  rm -rf "$work/out" "$work/tmp"
  mkdir -p "$work/out" "$work/tmp"
  local files=(--dump-state "$work/out/dump.json" --trace "$work/out/trace.jsonl")
  [ "$name" = 'Pimbrook!!' ] || files=()  # the editor writes only its stage
  TMPDIR="$work/tmp" XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER=dummy "$exe" --data "$data" --scale 1 "${files[@]}" "$@" >"$work/game.log" 2>&1 &
  game=$!
  window="$(wait_for_window "$name")"
  [ -n "$window" ] || fail "no window named $name"
}
# Starts the editor on the copied stage and its play test (F5); waits until the window shows the
# play test (its picture changes: the game's intro over the stage). The play test makes no file.
launch_play_test() {
  launch 'Pimbrook stage editor' --edit "$work/edited.dat" --nosound --nomusic
  sleep 0.3
  import -window "$window" "$work/before-play.png"
  xdotool key --window "$window" F5
  for _ in $(seq 100); do
    import -window "$window" "$work/play.png"
    cmp -s "$work/before-play.png" "$work/play.png" || break
    sleep 0.05
  done
  cmp -s "$work/before-play.png" "$work/play.png" && fail "the play test did not start"
  [ -z "$(ls -A "$work/tmp")" ] || fail "the play test made files in TMPDIR: $(ls -A "$work/tmp")"
  sleep 0.5
}
# Waits until play is traced (the trace's temporary file holds a line).
wait_for_play() {
  for _ in $(seq 200); do
    [ -n "$(find "$work/out" -maxdepth 1 -name '.pimbrook-*' -size +0)" ] && return
    sleep 0.05
  done
  fail "play did not start"
}
# Ends the run by $1 (a signal name, or "x" for the X server going away), expects status $2.
end_by() {
  local how="$1" expected="$2" label="$3" status=0 t0 ms
  t0=$(date +%s%N)
  if [ "$how" = x ]; then stop_x; else kill "-$how" "$game"; fi
  # A game that does not end is a failure to show, not a test that hangs.
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game" 2>/dev/null; then
    kill -9 "$game"
    fail "$label: still running 10 s after"
  fi
  wait "$game" || status=$?
  ms=$(( ($(date +%s%N) - t0) / 1000000 ))
  game=""
  [ "$status" = "$expected" ] || fail "$label: status $status, not $expected"
  [ "$ms" -lt 3000 ] || fail "$label: ended $ms ms after"
  [ -z "$(ls -A "$work/tmp")" ] || fail "$label: left $(ls -A "$work/tmp" | tr '\n' ' ') in the temporary folder"
  if [ "$window_name" = 'Pimbrook!!' ]; then
    [ "$(ls -A "$work/out")" = "$(printf 'dump.json\ntrace.jsonl')" ] || fail "$label: left $(ls -A "$work/out" | tr '\n' ' ')"
    python3 -c "import json,sys; json.load(open(sys.argv[1]))" "$work/out/dump.json" || fail "$label: the dump is not whole"
    python3 -c "import json,sys; [json.loads(l) for l in open(sys.argv[1])]" "$work/out/trace.jsonl" ||
      fail "$label: the trace is not whole"
  else
    [ -z "$(ls -A "$work/out")" ] || fail "$label: left $(ls -A "$work/out" | tr '\n' ' ')"
    [ "$(find "$work" -maxdepth 1 -name '.pimbrook-*')" = "" ] || fail "$label: left a temporary file beside the stage"
  fi
  ok "$label: status $status after $ms ms, files whole, nothing left behind"
}

# Each screen under SIGHUP.
start_x
launch 'Pimbrook!!'
end_by HUP 0 "SIGHUP on the title"
launch 'Pimbrook!!' --stage 1
wait_for_play
end_by HUP 0 "SIGHUP in play"
grep -q '"state": "ssIntro"' "$work/out/dump.json" || fail "SIGHUP in play: not in play"

# A stage set is played from memory: killed outright in play, it leaves nothing in TMPDIR.
mkdir -p "$work/set"
printf 'title = Two\nstage = a.dat\nstage = b.dat\n' >"$work/set/set.conf"
cp "$data/dat/ZelkMap01.dat" "$work/set/a.dat"
cp "$data/dat/ZelkMap02.dat" "$work/set/b.dat"
"$exe" --data "$data" --stage-set "$work/set" --pack-set "$work/set.zip" || fail "the set was not packed"
launch 'Pimbrook!!' --stage-set "$work/set.zip" --stage 2
wait_for_play
kill -KILL "$game"; wait "$game" 2>/dev/null || true; game=""
[ -z "$(ls -A "$work/tmp")" ] || fail "a killed stage set left $(ls -A "$work/tmp" | tr '\n' ' ') in the temporary folder"
ok "a stage set killed in play: nothing in the temporary folder"

cp "$data/dat/ZelkMap01.dat" "$work/edited.dat"
launch 'Pimbrook stage editor' --edit "$work/edited.dat" --nosound --nomusic
end_by HUP 0 "SIGHUP in the editor"
launch_play_test
end_by HUP 0 "SIGHUP in the editor's play test"
stop_x

# The X server going away.
start_x
launch 'Pimbrook!!' --stage 1
wait_for_play
end_by x 5 "the X server gone in play"
grep -q "connection to the X server was lost" "$work/game.log" || fail "the lost display was not said"
[ "$(grep -c pimbrook: "$work/game.log")" = 1 ] || fail "said more than one line: $(cat "$work/game.log")"
# At once as the window shows: the title may still be being made, before the loop runs.
start_x
launch 'Pimbrook!!'
end_by x 5 "the X server gone on the title"
start_x
launch_play_test
end_by x 5 "the X server gone in the editor's play test"
cmp -s "$work/edited.dat" "$data/dat/ZelkMap01.dat" || fail "the edited stage changed"

# A stage file named in another encoding: the title shows U+FFFD for the bytes that do not read
# (the desktop takes UTF-8 only), and the editor ends as usual.
start_x
cp "$data/dat/ZelkMap01.dat" "$work/caf$(printf '\xe9').dat"
launch 'Pimbrook stage editor' --edit "$work/caf$(printf '\xe9').dat" --nosound --nomusic
title="$(xdotool getwindowname "$window")"
case "$title" in *"caf"$'\xef\xbf\xbd'".dat"*) ;; *) fail "the title is $title" ;; esac
end_by HUP 0 "an editor on a file name that is not UTF-8 (title: $title)"
stop_x
echo "all $passed passed"
