#!/usr/bin/env bash
# Measures the running game, as a player would run it:
#   - headless simulation speed: play ticks per second over a full 30000-tick stage, without and
#     with --trace /dev/null (a JSON line written after every tick)
#     (frames composed as in play; the "siege" stage keeps sixteen chasers searching every tick
#     and the player alive until the time limit), also as microseconds per tick and as a ratio
#     to one whole-frame copy (512 x 432 x 4 bytes) timed in the same run;
#   - in a real window under Xvfb, with the music playing through SDL's dummy audio driver:
#     the time from start to the first title frame shown, the CPU share of one core over
#     SECONDS on the title screen and during play, and the peak resident memory (VmHWM).
# Every figure is the median of RUNS runs. Given several builds (say, before and after a
# change), each run measures them one after the other, so they share the machine's load, and
# the figures come side by side.
#
# usage: scripts/measure.sh [BUILD_DIR...] [--runs N] [--seconds S] [--display :N]
#   each BUILD_DIR must hold a build with -DPIMBROOK_BENCH=ON and the targets bench and gamedata
#   (default: build/). Extra SDL settings are passed through the environment, e.g.
#   SDL_RENDER_DRIVER=software scripts/measure.sh /tmp/build-bench
#   and more options for the game in the window runs through PIMBROOK_ARGS, e.g.
#   PIMBROOK_ARGS="--scale 1" scripts/measure.sh
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
builds=()
runs=3
seconds=20
display=":99"
while (($#)); do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --display) display="$2"; shift 2 ;;
    -*) echo "measure.sh: unknown option $1" >&2; exit 2 ;;
    *) builds+=("$1"); shift ;;
  esac
done
((${#builds[@]})) || builds=("$top/build")

for build in "${builds[@]}"; do
  for f in "$build/src/pimbrook" "$build/bench/first_frame_probe.so" "$build/bench/bench_stages" \
           "$build/data/dat/ZelkMap01.dat"; do
    if [ ! -e "$f" ]; then
      echo "measure.sh: $f is missing; configure with -DPIMBROOK_BENCH=ON and build the targets bench and gamedata" >&2
      exit 1
    fi
  done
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

"${builds[0]}/bench/bench_stages" "$work/stages"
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
for b in "${!builds[@]}"; do
  echo "Build $((b + 1)): ${builds[b]} ($(awk -F= '/^CMAKE_BUILD_TYPE:/ {print $2}' "${builds[b]}/CMakeCache.txt" 2>/dev/null))"
done
echo "Runs:    $runs per figure, medians; CPU windows of $seconds s; load average now $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# Every figure's runs, per build: figures["name,b"] holds the runs' values.
declare -A figures
note() { figures["$1,$2"]="${figures["$1,$2"]:-}${figures["$1,$2"]:+ }$3"; }

# ---- the yardstick: one whole-frame copy, in cache and cold ---------------------------------
copier=""
for build in "${builds[@]}"; do [ -x "$build/bench/frame_copy_time" ] && copier="$build/bench/frame_copy_time" && break; done
[ -n "$copier" ] || { echo "measure.sh: no build has bench/frame_copy_time (the target bench builds it)" >&2; exit 1; }
for ((i = 0; i < runs; i++)); do
  read -r warm cold < <("$copier")
  note copy_warm 0 "$warm"
  note copy_cold 0 "$cold"
done
copy_warm=$(printf '%s\n' ${figures["copy_warm,0"]} | median)
copy_cold=$(printf '%s\n' ${figures["copy_cold,0"]} | median)

# ---- headless: a full 30000-tick stage --------------------------------------------------
for ((i = 0; i < runs; i++)); do
  for b in "${!builds[@]}"; do
    game="${builds[b]}/src/pimbrook"
    data="${builds[b]}/data"
    t0=$(now_s)
    "$game" --headless --data "$data" --stage-file "$work/stages/siege.dat" --seed 1 --run-ms "$intro_ms" \
            --dump-state "$work/intro.json" >/dev/null
    t1=$(now_s)
    "$game" --headless --data "$data" --stage-file "$work/stages/siege.dat" --seed 1 --run-ms "$full_ms" \
            --dump-state "$work/full.json" >/dev/null
    t2=$(now_s)
    "$game" --headless --data "$data" --stage-file "$work/stages/siege.dat" --seed 1 --run-ms "$full_ms" \
            --trace /dev/null --dump-state "$work/traced.json" >/dev/null
    t3=$(now_s)
    cmp -s "$work/full.json" "$work/traced.json" || { echo "measure.sh: the traced run ended elsewhere" >&2; exit 1; }
    ticks=$(json_field "$work/full.json" "['tickCount']")
    state=$(json_field "$work/full.json" "['state']")
    if [ "$ticks" != 30000 ] || [ "$state" != ssGameOver ]; then
      echo "measure.sh: the headless stage ended early in ${builds[b]} ($state after $ticks ticks)" >&2
      exit 1
    fi
    # The intro-only run is the start-up and intro cost; what is left is the play ticks.
    note headless "$b" "$(python3 -c "import sys; a,b,c=map(float,sys.argv[1:]); print('%.0f' % (30000/((c-b)-(b-a))))" "$t0" "$t1" "$t2")"
    note traced "$b" "$(python3 -c "import sys; a,b,c,d=map(float,sys.argv[1:]); print('%.0f' % (30000/((d-c)-(b-a))))" "$t0" "$t1" "$t2" "$t3")"
    # A trace line's cost from the two runs side by side, so the machine's load shows in both.
    note line "$b" "$(python3 -c "import sys; a,b,c,d=map(float,sys.argv[1:]); print('%.2f' % (((d-c)-(c-b))/30000*1e6))" "$t0" "$t1" "$t2" "$t3")"
  done
done

# ---- real window under Xvfb ----------------------------------------------------------------
if [ -e "/tmp/.X11-unix/X${display#:}" ]; then
  echo "measure.sh: display $display is taken; pass --display :N" >&2
  exit 1
fi
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

# Starts the game of build $b in the window; sets game_pid and first_ms (start to first whole frame).
launch() {
  rm -f "$work/first"
  local t0
  t0=$(now_s)
  DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" LD_PRELOAD="${builds[b]}/bench/first_frame_probe.so" \
    PIMBROOK_FIRST_FRAME_FILE="$work/first" "${builds[b]}/src/pimbrook" --data "${builds[b]}/data" \
    --dump-state "$work/window.json" ${PIMBROOK_ARGS:-} "$@" \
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
    echo "note: build $((b + 1)), run $((i + 1)), $1: not in play all along (ended in $state after $ticks ticks)"
  fi
}
press_z() {
  DISPLAY="$display" xdotool keydown z
  sleep 0.3
  DISPLAY="$display" xdotool keyup z
}

for ((i = 0; i < runs; i++)); do
  for b in "${!builds[@]}"; do
    # Title screen, then stage 1 started with Z from the title (the held Z also skips the intro).
    launch
    note first "$b" "$first_ms"
    sleep 2
    note title "$b" "$(measure_cpu)"
    press_z
    sleep 2
    note play1 "$b" "$(measure_cpu)"
    note peak "$b" "$(peak_kb "$game_pid")"
    finish
    check_play "stage 1"
    # The siege stage: sixteen chasers searching on every tick, from the end of its intro.
    launch --stage-file "$work/stages/siege.dat"
    sleep $((intro_ms / 1000 + 1))
    note siege "$b" "$(measure_cpu)"
    note peak "$b" "$(peak_kb "$game_pid")"
    finish
    check_play "siege"
    if grep -qi "audio\|music\|soundfont" "$work/stderr"; then
      echo "note: build $((b + 1)) said: $(tr '\n' ' ' <"$work/stderr")"
    fi
  done
done

# One line per figure: the median of each build, then its runs.
row() {
  local name="$1" label="$2" scale="${3:-}" line
  line=$(printf '%-52s' "$label")
  for b in "${!builds[@]}"; do
    local values="${figures["$name,$b"]}"
    [ -n "$scale" ] && values=$(printf '%s\n' $values | awk -v s="$scale" '{printf "%.1f ", $1 / s}')
    line+=$(printf '  %-10s [%s]' "$(printf '%s\n' $values | median)" "$(echo $values)")
  done
  echo "$line"
}
echo "one whole-frame copy (512 x 432 x 4 bytes), us:       in cache $copy_warm, cold $copy_cold   [runs: ${figures["copy_warm,0"]}; ${figures["copy_cold,0"]}]"
row headless "headless play ticks per second (siege, 30000 ticks):"
for b in "${!builds[@]}"; do
  rate=$(printf '%s\n' ${figures["headless,$b"]} | median)
  python3 -c "import sys; r,w,c=map(float,sys.argv[1:4]); print('  build %s: %.1f us per tick = %.2f whole-frame copies in cache, %.2f cold' % (sys.argv[4], 1e6/r, 1e6/r/w, 1e6/r/c))" \
    "$rate" "$copy_warm" "$copy_cold" "$((b + 1))"
done
row traced "the same with --trace /dev/null, ticks per second:"
row line "a trace line, us (traced run less untraced run):"
row first "first title frame after start, ms:"
row title "CPU, % of one core, title screen (music playing):"
row play1 "CPU, % of one core, play, stage 1 (music playing):"
row siege "CPU, % of one core, play, siege (music playing):"
row peak "peak resident memory (VmHWM), MB:" 1024
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
