# Sourced by the window tests. Prints the id of the first shown window whose name matches NAME
# (default: the game's), looking TRIES times a tenth of a second apart (default 100: ten
# seconds); prints nothing when none shows.
wait_for_window() {
  local name="${1:-Pimbrook!!}" tries="${2:-100}" window=""
  for _ in $(seq "$tries"); do
    window="$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}

# Starts an X server of the test's own on a display number nobody uses (Xvfb picks a free one and
# writes it into WORK/display) and waits until it answers. Sets xvfb (its process) and display;
# the caller exports DISPLAY. Never resets: a reset refuses connections while it runs.
start_own_x_server() {
  local work="$1"
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=":$(head -n 1 "$work/display" 2>/dev/null)"
  for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
}
