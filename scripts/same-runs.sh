#!/usr/bin/env bash
# Two builds play stages 1-8 alike: one seeded random key timeline per stage, played headless by
# each build's program on the first build's data folder; their traces, final dumps and
# screenshots must be byte-identical. The title, with nothing pressed, too. For changes that must not change play (a move of files, a
# faster trace, a new backend).
#
#   scripts/same-runs.sh BUILD_BEFORE BUILD_AFTER [MINUTES]
# Exit status: 0 when every file matched; 1 otherwise.
set -euo pipefail
before="$1"; after="$2"; minutes="${3:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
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
