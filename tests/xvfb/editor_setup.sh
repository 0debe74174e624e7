# Sourced by the stage editor's window tests, with the build folder as its argument: the paths,
# a work folder removed at the end (KEEP_WORK=1 keeps it), ok and fail, an X server of the
# test's own as DISPLAY, and the editor opened on a file and closed again.
. "$(dirname "${BASH_SOURCE[0]}")/wait_for_window.sh"
build="${1:?usage: ${0##*/} BUILD_DIR}"
build="$(cd "$build" && pwd)"
exe="$build/src/pimbrook"
data="$build/data"
work="$(mktemp -d)"
editor="" xvfb=""
trap 'kill ${editor:-} ${xvfb:-} 2>/dev/null || true; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
passed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; [ -f "$work/editor.log" ] && cat "$work/editor.log"; exit 1; }

start_own_x_server "$work"
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
cd "$work"

# Starts the editor on a file and leaves its window id in $window (waiting up to 30 s, long
# enough for a machine busy building).
open_editor() {
  "$exe" --edit "$1" --scale 1 --nosound --nomusic --seed 3 --data "$data" >"$work/editor.log" 2>&1 &
  editor=$!
  window="$(wait_for_window 'Pimbrook stage editor' 300)"
  [ -n "$window" ] || fail "no editor window for $1"
  sleep 0.3
  xdotool windowfocus --sync "$window"
}
close_editor() {
  kill "$editor" 2>/dev/null || true
  wait "$editor" 2>/dev/null || true
  editor=""
}
