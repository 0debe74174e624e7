# Sourced by the window tests. Prints the id of the first shown window whose name matches NAME
# (default: the game's), waiting up to ten seconds; prints nothing when none shows.
wait_for_window() {
  local name="${1:-Pimbrook!!}" window=""
  for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}
