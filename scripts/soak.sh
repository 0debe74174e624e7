#!/usr/bin/env bash
# The soak: headless runs of all eight stages with seeded random key timelines, under the
# sanitizer build, the world's invariants checked after every play tick. Seeds run in
# parallel, one process per job; a failing seed is printed with the command that replays it.
#
#   scripts/soak.sh [SEEDS] [MINUTES_PER_SEED] [JOBS] [FIRST_SEED]
#     defaults: 16 seeds, 5 minutes of virtual time each, nproc jobs, seed 1
#   SOAK_BUILD  build folder (default /tmp/build-asan, configured with PIMBROOK_SANITIZE=ON)
#   SOAK_OUT    where the logs and failing key timelines go (default $SOAK_BUILD/soak-run)
# Exit status: 0 when every seed held and no sanitizer spoke; 1 otherwise.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seeds="${1:-16}"
minutes="${2:-5}"
jobs="${3:-$(nproc)}"
first="${4:-1}"
build="${SOAK_BUILD:-/tmp/build-asan}"
out="${SOAK_OUT:-$build/soak-run}"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIMBROOK_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target pimbrook_soak gamedata
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

(( jobs > seeds )) && jobs=$seeds
per=$(( (seeds + jobs - 1) / jobs ))
start=$(date +%s)
pids=()
for ((j = 0; j < jobs; ++j)); do
  from=$(( first + j * per ))
  count=$(( per ))
  (( from + count > first + seeds )) && count=$(( first + seeds - from ))
  (( count <= 0 )) && break
  "$build/tests/reliability/pimbrook_soak" --data "$build/data" --first-seed "$from" --seeds "$count" \
    --minutes "$minutes" --out "$out" >"$out/job-$j.log" 2>"$out/job-$j.err" &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
elapsed=$(( $(date +%s) - start ))

cat "$out"/job-*.log | grep -v '^total\|^play ticks' | sort -t' ' -k2 -n >"$out/seeds.log"
awk -v wall="$elapsed" '
  /^total:/ { seeds += $2; ticks += $4; sim += $11; failed += $14 }
  /^play ticks per stage:/ { for (i = 5; i <= NF; ++i) { split($i, p, ":"); st[p[1]] += p[2] } }
  END {
    printf "soak: %d seeds, %d play ticks (%.1f h of play at 20 ticks/s), %.1f h simulated, %d failed, %d s wall\n",
           seeds, ticks, ticks / 72000, sim, failed, wall
    printf "play ticks per stage:"; for (s = 1; s <= 8; ++s) printf " %d:%d", s, st[s]; printf "\n"
  }' "$out"/job-*.log
grep -h -A2 'FAILED at' "$out"/job-*.log || true
if grep -l -E 'Sanitizer|runtime error' "$out"/job-*.err >/dev/null 2>&1; then
  echo "soak: sanitizer reports in:" $(grep -l -E 'Sanitizer|runtime error' "$out"/job-*.err)
  status=1
fi
exit $status
