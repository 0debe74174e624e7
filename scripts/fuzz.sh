#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# each for the given time, all in parallel, then prints executions, coverage and crashes.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#     SECONDS_PER_TARGET  default 60; CI runs a short smoke (e.g. 20)
#     TARGET              fuzz_stage fuzz_play fuzz_picture fuzz_keys fuzz_set fuzz_kept (default: all six)
#   FUZZ_BUILD   build folder (default /tmp/build-fuzz)
#   FUZZ_OUT     run folder: working corpora, logs, crash files (default $FUZZ_BUILD/fuzz-run)
#   FUZZ_DATA    a data folder whose dat/ seeds the stage target (default: generated in the
#                fuzz build, when the data generator is there)
# Exit status: 0 when no target found a crash, a leak or a time-out; 1 otherwise.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(fuzz_stage fuzz_play fuzz_picture fuzz_keys fuzz_set fuzz_kept)
build="${FUZZ_BUILD:-/tmp/build-fuzz}"
out="${FUZZ_OUT:-$build/fuzz-run}"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPIMBROOK_FUZZ=ON -DPIMBROOK_SANITIZE=ON -DPIMBROOK_TESTS=OFF -DPIMBROOK_WERROR=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$top/tests/fuzz/coverage-ignore.txt" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

# Seeds: the committed corpus, plus the shipped stages generated from the data sources.
data="${FUZZ_DATA:-}"
if [[ -z "$data" ]]; then
  if cmake --build "$build" --parallel "$(nproc)" --target gamedata >/dev/null 2>&1 && [[ -d "$build/data/dat" ]]; then
    data="$build/data"
  else
    echo "fuzz: no data folder; the stage target starts from the committed seeds only" >&2
  fi
fi

mkdir -p "$out"
declare -A corpusOf=([fuzz_stage]=stage [fuzz_play]=play [fuzz_picture]=picture [fuzz_keys]=keys [fuzz_set]=set [fuzz_kept]=kept)
declare -A dictOf=([fuzz_keys]="$top/tests/fuzz/keys.dict")
# Inputs a little beyond the largest real file of each kind (a stage is about 1 KB; a play
# input is a stage and up to 255 key steps of two bytes; libarchive pads a packed set to
# 10 240 bytes).
declare -A maxLenOf=([fuzz_stage]=4096 [fuzz_play]=4608 [fuzz_picture]=16384 [fuzz_keys]=4096 [fuzz_set]=20480 [fuzz_kept]=4096)
# The keys a play seed is played with: Right, Z, Down, Left+Space, Up, Shift+Right (a key step
# is a two-byte mask, low byte first; the last byte counts the steps).
playKeys='\x20\x00\x04\x00\x00\x01\x18\x00\x40\x00\x20\x02\x06'
pids=()
for t in "${targets[@]}"; do
  name="${corpusOf[$t]}"
  work="$out/$name/corpus"
  rm -rf "$out/$name"
  mkdir -p "$work" "$out/$name/artifacts"
  if [[ "$name" == play ]]; then
    # The stage seeds, each played with the keys above.
    for f in "$top/tests/fuzz/corpus/stage/"* ${data:+"$data"/dat/*.dat}; do
      { cat "$f"; printf "$playKeys"; } >"$work/keys-$(basename "$f")"
    done
  else
    cp "$top/tests/fuzz/corpus/$name/"* "$work/"
  fi
  if [[ "$name" == stage && -n "$data" ]]; then
    for f in "$data"/dat/*.dat; do cp "$f" "$work/shipped-$(basename "$f")"; done
  fi
  if [[ "$name" == picture && -n "$data" ]]; then
    # Small shipped pictures only; the chip sheets are big and add nothing the small ones lack.
    for f in "$data"/bmp/*.bmp "$data"/bmp/*.BMP; do
      [[ -f "$f" && $(stat -c %s "$f") -le 65536 ]] && cp "$f" "$work/shipped-$(basename "$f")"
    done
  fi
  extra=()
  [[ -n "${dictOf[$t]:-}" && -f "${dictOf[$t]}" ]] && extra+=("-dict=${dictOf[$t]}")
  ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/tests/fuzz/$t" "$work" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="${maxLenOf[$t]}" -print_final_stats=1 -artifact_prefix="$out/$name/artifacts/" "${extra[@]}" \
      >"$out/$name/log.txt" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || true
done

printf '%-14s %8s %12s %10s %6s %6s %8s %8s\n' target seconds executions exec/s cov ft corpus faults
for t in "${targets[@]}"; do
  name="${corpusOf[$t]}"
  log="$out/$name/log.txt"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo 0)
  ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo 0)
  corp=$(grep -o 'corp: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo 0)
  faults=$(find "$out/$name/artifacts" -type f | wc -l)
  printf '%-14s %8s %12s %10s %6s %6s %8s %8s\n' "$t" "$seconds" "${runs:-0}" "${rate:-0}" "${cov:-0}" "${ft:-0}" "${corp:-0}" "$faults"
  if ((faults)) || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
    status=1
    echo "  $t: see $log and $out/$name/artifacts/" >&2
  fi
done
exit $status
