#!/usr/bin/env bash
# Peak RSS and CPU of a first start (the tune rendered and kept) and of later starts (the tune
# played from $XDG_CACHE_HOME/pimbrook), in a window under Xvfb with SDL's dummy audio driver,
# the title left for SECONDS. One line per run: font, which start, peak RSS, user + system CPU.
#
#   bench/tune-cache-starts.sh BUILD [SECONDS] [RUNS] FONT...
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"; seconds="${2:-4}"; runs="${3:-3}"; shift 3
cache="$(mktemp -d)"
trap 'rm -rf "$cache"' EXIT
printf '%-40s %-7s %10s %8s %8s\n' font start "peak MB" "user s" "sys s"
for font in "$@"; do
  rm -rf "$cache"/pimbrook
  for ((run = 0; run <= runs; run++)); do
    which=$([[ $run == 0 ]] && echo first || echo later)
    out="$(XDG_CACHE_HOME="$cache" XDG_CONFIG_HOME="$cache/config" XDG_DATA_HOME="$cache/data" \
      SDL_AUDIODRIVER=dummy "$top/scripts/with-x.sh" /usr/bin/time -v "$build/src/pimbrook" \
      --data "$build/data" --soundfont "$font" --run-ms "$((seconds * 1000))" 2>&1 >/dev/null)"
    rss=$(grep 'Maximum resident' <<<"$out" | grep -o '[0-9]*$')
    user=$(grep 'User time' <<<"$out" | grep -o '[0-9.]*$')
    sys=$(grep 'System time' <<<"$out" | grep -o '[0-9.]*$')
    printf '%-40s %-7s %10.1f %8s %8s\n' "$(basename "$font")" "$which" "$(bc -l <<<"$rss / 1024")" "$user" "$sys"
  done
  ls "$cache"/pimbrook/tune-*.pcm >/dev/null 2>&1 || echo "  (no tune kept for $font)"
done
