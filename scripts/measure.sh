#!/usr/bin/env bash
# Measures the running game, as a player would run it:
#   - headless simulation speed: play ticks per second over a full 30000-tick stage
#     (frames composed as in play; the "siege" stage keeps sixteen chasers searching every tick
#     and the player alive until the time limit);
#   - in a real window under Xvfb, with the music playing through SDL's dummy audio driver:
#     the time from start to the first title frame shown, the CPU share of one core over
#     SECONDS on the title screen and during play, and the peak resident memory (VmHWM).
# Every figure is the median of RUNS runs.
#
# usage: scripts/measure.sh [BUILD_DIR] [--runs N] [--seconds S] [--display :N]
#   BUILD_DIR must hold a build with -DPIMBROOK_BENCH=ON and the targets bench and gamedata
#   (default: build/). Extra SDL settings are passed through the environment, e.g.
#   SDL_RENDER_DRIVER=software scripts/measure.sh /tmp/build-bench
#   and more options for the game in the window runs through PIMBROOK_ARGS, e.g.
#   PIMBROOK_ARGS="--scale 1" scripts/measure.sh
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build"
runs=3
seconds=20
display=":99"
while (($#)); do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --display) display="$2"; shift 2 ;;
    -*) echo "measure.sh: unknown option $1" >&2; exit 2 ;;
    *) build="$1"; shift ;;
  esac
done

game="$build/src/pimbrook"
data="$build/data"
probe="$build/bench/first_frame_probe.so"
stagetool="$build/bench/bench_stages"
for f in "$game" "$probe" "$stagetool" "$data/dat/ZelkMap01.dat"; do
  if [ ! -e "$f" ]; then
    echo "measure.sh: $f is missing; configure with -DPIMBROOK_BENCH=ON and build the targets bench and gamedata" >&2
    exit 1
  fi
done
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "measure.sh: $tool is needed (scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d /tmp/pimbrook-measure-XXXXXX)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$stagetool" "$work/stages"
hz="$(getconf CLK_TCK)"
intro_ms=5000                                  # a --stage run starts play after the 5 s intro
full_ms=$((intro_ms + 30000 * 50 + 100))      # the whole stage, up to the time limit

median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
now_s() { echo "$EPOCHREALTIME"; }
elapsed() { python3 -c "import sys; print('%.4f' % (float(sys.argv[2]) - float(sys.argv[1])))" "$1" "$2"; }
json_field() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(d$2)" "$1"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }   # user + system, all threads
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
share() { python3 -c "import sys; print('%.2f' % ((int(sys.argv[2]) - int(sys.argv[1])) / float(sys.argv[3]) / float(sys.argv[4]) * 100))" "$1" "$2" "$hz" "$seconds"; }

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) threads," \
     "$(awk '/MemTotal/ {printf "%.0f GB", $2/1048576}' /proc/meminfo), $(uname -sr)"
echo "Build:   $build ($(awk -F= '/^CMAKE_BUILD_TYPE:/ {print $2}' "$build/CMakeCache.txt" 2>/dev/null))"
echo "Runs:    $runs per figure, medians; CPU windows of $seconds s; load average now $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# ---- headless: a full 30000-tick stage --------------------------------------------------
headless_rates=()
for ((i = 0; i < runs; i++)); do
  t0=$(now_s)
  "$game" --headless --data "$data" --stage-file "$work/stages/siege.dat" --seed 1 --run-ms "$intro_ms" \
          --dump-state "$work/intro.json" >/dev/null
  t1=$(now_s)
  "$game" --headless --data "$data" --stage-file "$work/stages/siege.dat" --seed 1 --run-ms "$full_ms" \
          --dump-state "$work/full.json" >/dev/null
  t2=$(now_s)
  ticks=$(json_field "$work/full.json" "['tickCount']")
  state=$(json_field "$work/full.json" "['state']")
  if [ "$ticks" != 30000 ] || [ "$state" != ssGameOver ]; then
    echo "measure.sh: the headless stage ended early ($state after $ticks ticks)" >&2
    exit 1
  fi
  # The intro-only run is the start-up and intro cost; what is left is the play ticks.
  headless_rates+=("$(python3 -c "import sys; a,b,c=map(float,sys.argv[1:]); print('%.0f' % (30000/((c-b)-(b-a))))" "$t0" "$t1" "$t2")")
  headless_secs+=("$(elapsed "$t1" "$t2")")
done
echo "headless play ticks per second (siege, 30000 ticks): $(printf '%s\n' "${headless_rates[@]}" | median)" \
     "  [runs: ${headless_rates[*]}; whole run s: ${headless_secs[*]}]"

# ---- real window under Xvfb ----------------------------------------------------------------
if [ -e "/tmp/.X11-unix/X${display#:}" ]; then
  echo "measure.sh: display $display is taken; pass --display :N" >&2
  exit 1
fi
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

# Starts the game in the window; sets game_pid and first_ms (start to first whole frame).
launch() {
  rm -f "$work/first"
  local t0
  t0=$(now_s)
  DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" LD_PRELOAD="$probe" \
    PIMBROOK_FIRST_FRAME_FILE="$work/first" "$game" --data "$data" --dump-state "$work/window.json" \
    ${PIMBROOK_ARGS:-} "$@" \
    2>"$work/stderr" &
  game_pid=$!
  for _ in $(seq 100); do [ -s "$work/first" ] && break; sleep 0.05; done
  if [ ! -s "$work/first" ]; then
    echo "measure.sh: no frame shown within 5 s; the game said:" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  first_ms=$(python3 -c "import sys; print('%.1f' % (int(open(sys.argv[1]).read().split()[1]) / 1e6 - float(sys.argv[2]) * 1e3))" "$work/first" "$t0")
}
# CPU share over the measuring window.
measure_cpu() {
  local c0 c1
  c0=$(cpu_ticks "$game_pid")
  sleep "$seconds"
  c1=$(cpu_ticks "$game_pid")
  share "$c0" "$c1"
}
# Ends the game as the window manager would (SDL turns SIGTERM into a quit); its state dump
# tells whether it was still in play.
finish() {
  kill -TERM "$game_pid"
  wait "$game_pid" || true
  game_pid=""
}
# Play goes on while the state is the intro's (the play timer's screen) and ticks were counted.
check_play() {
  local state ticks
  state=$(json_field "$work/window.json" "['state']")
  ticks=$(json_field "$work/window.json" "['tickCount']")
  if [ "$state" != ssIntro ] || [ "$ticks" -lt $((seconds * 20)) ]; then
    echo "note: run $((i + 1)), $1: not in play all along (ended in $state after $ticks ticks)"
  fi
}
press_z() {
  DISPLAY="$display" xdotool keydown z
  sleep 0.3
  DISPLAY="$display" xdotool keyup z
}

first=() title=() play1=() siege=() peak=()
for ((i = 0; i < runs; i++)); do
  # Title screen, then stage 1 started with Z from the title (the held Z also skips the intro).
  launch
  first+=("$first_ms")
  sleep 2
  title+=("$(measure_cpu)")
  press_z
  sleep 2
  play1+=("$(measure_cpu)")
  peak+=("$(peak_kb "$game_pid")")
  finish
  check_play "stage 1"
  # The siege stage: sixteen chasers searching on every tick, from the end of its intro.
  launch --stage-file "$work/stages/siege.dat"
  sleep $((intro_ms / 1000 + 1))
  siege+=("$(measure_cpu)")
  peak+=("$(peak_kb "$game_pid")")
  finish
  check_play "siege"
done
if grep -qi "audio\|music\|soundfont" "$work/stderr"; then
  echo "note: the game said: $(tr '\n' ' ' <"$work/stderr")"
fi
echo "first title frame after start, ms:                   $(printf '%s\n' "${first[@]}" | median)   [runs: ${first[*]}]"
echo "CPU, %% of one core, title screen (music playing):    $(printf '%s\n' "${title[@]}" | median)   [runs: ${title[*]}]" | sed 's/%%/%/'
echo "CPU, %% of one core, play, stage 1 (music playing):   $(printf '%s\n' "${play1[@]}" | median)   [runs: ${play1[*]}]" | sed 's/%%/%/'
echo "CPU, %% of one core, play, siege (music playing):     $(printf '%s\n' "${siege[@]}" | median)   [runs: ${siege[*]}]" | sed 's/%%/%/'
echo "peak resident memory (VmHWM), MB:                    $(printf '%s\n' "${peak[@]}" | awk '{printf "%.1f\n", $1/1024}' | median)   [runs, kB: ${peak[*]}]"
