#!/usr/bin/env bash
# Replay determinism: the same seed and key timeline give a byte-identical --trace, in two
# runs of the optimised build and in a run of the sanitizer build. One seeded random key
# timeline per stage, all eight stages.
#
#   scripts/determinism.sh [OPTIMISED_BUILD] [SANITIZER_BUILD] [MINUTES]
#     defaults: build/ in the repository, /tmp/build-asan, 3 minutes of virtual time per stage
# Exit status: 0 when every trace matched; 1 otherwise.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
opt="${1:-$top/build}"
san="${2:-/tmp/build-asan}"
minutes="${3:-3}"
cmake -S "$top" -B "$opt" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$opt" --parallel "$(nproc)" --target pimbrook gamedata pimbrook_soak
cmake -S "$top" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIMBROOK_SANITIZE=ON >/dev/null
cmake --build "$san" --parallel "$(nproc)" --target pimbrook
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$opt/data"   # one data folder for every run: only the program differs
runMs=$(( minutes * 60000 ))
status=0
pids=()
for stage in 1 2 3 4 5 6 7 8; do
  seed=$(( 1000 + stage ))
  "$opt/tests/reliability/pimbrook_soak" --print-keys "$seed" "$minutes" >"$work/keys-$stage.txt"
  for run in opt-a opt-b san; do
    exe="$opt/src/pimbrook"
    [[ $run == san ]] && exe="$san/src/pimbrook"
    "$exe" --headless --data "$data" --seed "$seed" --stage "$stage" --keys "$work/keys-$stage.txt" \
      --run-ms "$runMs" --trace "$work/trace-$stage-$run.jsonl" --dump-state "$work/dump-$stage-$run.json" \
      2>"$work/err-$stage-$run.txt" &
    pids+=($!)
  done
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
for stage in 1 2 3 4 5 6 7 8; do
  a="$work/trace-$stage-opt-a.jsonl"
  lines=$(wc -l <"$a")
  result="identical"
  if ! cmp -s "$a" "$work/trace-$stage-opt-b.jsonl"; then result="DIFFERS between two optimised runs"; status=1
  elif ! cmp -s "$a" "$work/trace-$stage-san.jsonl"; then result="DIFFERS between the optimised and sanitizer builds"; status=1
  elif ! cmp -s "$work/dump-$stage-opt-a.json" "$work/dump-$stage-san.json"; then result="final dumps differ"; status=1
  elif (( lines == 0 )); then result="EMPTY trace"; status=1
  fi
  printf 'stage %d seed %d: %6d trace lines, sha256 %s: %s\n' "$stage" $(( 1000 + stage )) "$lines" \
    "$(sha256sum "$a" | cut -c1-16)" "$result"
  if grep -q -E 'Sanitizer|runtime error' "$work/err-$stage-san.txt"; then
    echo "  sanitizer report:"; head -20 "$work/err-$stage-san.txt"; status=1
  fi
done
exit $status
