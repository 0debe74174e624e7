#!/usr/bin/env bash
# Two builds play stages 1-8 alike: one seeded random key timeline per stage, played headless by
# each build's program on the first build's data folder; their traces, final dumps and
# screenshots must be alike. The title, with nothing pressed, too. For changes that must not change
# play (a move of files, a faster trace, a new backend).
#
# Traces and dumps must be byte-identical. Pictures must have the same pixels, except in the
# continue menu's key hint (the strip y 352-373, drawn from the keys set now): rows that differ
# there are said and allowed; rows that differ anywhere else fail.
#
#   scripts/same-runs.sh BUILD_BEFORE BUILD_AFTER [MINUTES]
# Exit status: 0 when every file matched so; 1 otherwise.
set -euo pipefail
before="$1"; after="$2"; minutes="${3:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
HintTop=352; HintBottom=373

# The rows (y) at which two pictures' pixels differ, as "y1-y2 y3 ..."; "size" when their sizes do.
differing_rows() {
  local a b
  a="$(identify -format '%wx%h' "$1")"; b="$(identify -format '%wx%h' "$2")"
  [[ $a == "$b" ]] || { echo size; return; }
  convert "$1" -depth 8 rgb:"$work/a.rgb"; convert "$2" -depth 8 rgb:"$work/b.rgb"
  python3 - "$work/a.rgb" "$work/b.rgb" "${a%x*}" <<'PY'
import sys
a, b = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
row = int(sys.argv[3]) * 3
rows = [y for y in range(len(a) // row) if a[y * row:(y + 1) * row] != b[y * row:(y + 1) * row]]
spans = []
for y in rows:
    if spans and spans[-1][1] == y - 1: spans[-1][1] = y
    else: spans.append([y, y])
print(" ".join(str(s) if s == e else f"{s}-{e}" for s, e in spans))
PY
}

# Compares two pictures; 0 when their pixels match outside the continue menu's hint strip.
same_picture() {
  local label="$1" rows span low high outside=0
  rows="$(differing_rows "$2" "$3")"
  [[ $rows == size ]] && { printf '%s png   DIFFERS (size)\n' "$label"; return 1; }
  for span in $rows; do
    low="${span%-*}"; high="${span#*-}"
    (( low >= HintTop && high <= HintBottom )) || outside=1
  done
  if (( outside )); then
    printf '%s png   DIFFERS at rows %s\n' "$label" "$rows"; return 1
  fi
  printf '%s png   alike      rows %s differ: the continue menu'"'"'s hint strip (y %d-%d), allowed\n' \
    "$label" "$rows" "$HintTop" "$HintBottom"
}
for stage in 1 2 3 4 5 6 7 8; do
  seed=$(( 1000 + stage ))
  "$before/tests/reliability/pimbrook_soak" --print-keys "$seed" "$minutes" >"$work/keys-$stage.txt"
  for side in before after; do
    build="$before"; [[ $side == after ]] && build="$after"
    "$build/src/pimbrook" --headless --data "$before/data" --seed "$seed" --stage "$stage" \
      --keys "$work/keys-$stage.txt" --run-ms $(( minutes * 60000 )) --trace "$work/$side-$stage.trace" \
      --dump-state "$work/$side-$stage.dump" --screenshot "$work/$side-$stage.png" 2>/dev/null || status=1
  done
  for kind in trace dump png; do
    if cmp -s "$work/before-$stage.$kind" "$work/after-$stage.$kind"; then
      printf 'stage %d %-5s identical  %s\n' "$stage" "$kind" "$(sha256sum <"$work/after-$stage.$kind" | cut -c1-16)"
    elif [[ $kind == png && -s "$work/before-$stage.png" && -s "$work/after-$stage.png" ]]; then
      same_picture "stage $stage" "$work/before-$stage.png" "$work/after-$stage.png" || status=1
    else
      printf 'stage %d %-5s DIFFERS\n' "$stage" "$kind"; status=1
    fi
  done
done
# The title as the program shows it with nothing pressed and nothing kept.
for side in before after; do
  build="$before"; [[ $side == after ]] && build="$after"
  "$build/src/pimbrook" --headless --data "$before/data" --seed 1000 --run-ms 3000 \
    --dump-state "$work/$side-title.dump" --screenshot "$work/$side-title.png" 2>/dev/null || status=1
done
for kind in dump png; do
  if cmp -s "$work/before-title.$kind" "$work/after-title.$kind"; then
    printf 'title   %-5s identical  %s\n' "$kind" "$(sha256sum <"$work/after-title.$kind" | cut -c1-16)"
  else
    printf 'title   %-5s DIFFERS\n' "$kind"; status=1
  fi
done
exit $status
