#!/usr/bin/env bash
# When the picture first changes after the stage intro of --stage 1 in a real window under Xvfb,
# with the music playing through the soundfont given: the intro is still for its 50 ticks of
# 100 ms, so the change should come 5 s after the start, whatever the synthesiser costs. Polls
# the window's picture (ImageMagick's import, some tens of milliseconds a capture) and prints the
# seconds from the start to each change in the first SECONDS.
#
# usage: scripts/first-play-change.sh BUILD_DIR [SOUNDFONT] [RUNS] [SECONDS]
set -euo pipefail
build="$(cd "${1:?usage: first-play-change.sh BUILD_DIR [SOUNDFONT] [RUNS] [SECONDS]}" && pwd)"
font="${2:-/usr/share/sounds/sf2/default-GM.sf2}"
runs="${3:-3}"
seconds="${4:-6}"
for tool in Xvfb import xdotool; do
  command -v "$tool" >/dev/null || { echo "first-play-change.sh: $tool is needed" >&2; exit 1; }
done
work="$(mktemp -d)"
xvfb="" game=""
trap 'kill ${game:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
echo "soundfont: $(readlink -f "$font")"
for ((run = 1; run <= runs; run++)); do
  start=$EPOCHREALTIME
  "$build/src/pimbrook" --data "$build/data" --stage 1 --scale 1 --soundfont "$font" 2>"$work/stderr" &
  game=$!
  window=""
  for _ in $(seq 200); do
    window="$(xdotool search --onlyvisible --name 'Pimbrook!!' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.02
  done
  [ -n "$window" ] || { echo "no window"; cat "$work/stderr"; exit 1; }
  last="" changes=""
  while :; do
    now=$EPOCHREALTIME
    t=$(awk -v a="$start" -v b="$now" 'BEGIN {printf "%.3f", b - a}')
    awk -v t="$t" -v s="$seconds" 'BEGIN {exit !(t > s)}' && break
    sum="$(import -window "$window" rgb:- 2>/dev/null | md5sum | cut -c1-12)"
    if [ "$sum" != "$last" ]; then
      changes+="$t "
      last="$sum"
    fi
  done
  kill "$game"; wait "$game" || true; game=""
  echo "run $run: picture changes at (s after start): $changes"
done
