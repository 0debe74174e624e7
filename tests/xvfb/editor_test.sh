#!/usr/bin/env bash
# The stage editor in a real window under Xvfb, driven with xdotool as a player would: a new
# stage saved with Ctrl+S passes pimbrook-stagetool check; a copy of a game stage saved untouched keeps
# its bytes; a click on a floor cell changes the saved stage and Ctrl+Z brings the bytes back;
# F5 plays the stage with the game's own intro picture, Escape comes back to the editor.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wait_for_window.sh"
build="${1:?usage: editor_test.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
exe="$build/src/pimbrook"
stagetool="$build/tools/stagetool/pimbrook-stagetool"
data="$build/data"
work="$(mktemp -d)"
trap 'kill ${editor:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
passed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; [ -f "$work/editor.log" ] && cat "$work/editor.log"; exit 1; }

# The server picks a display number nobody uses (other X servers may run on this machine).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -n 1 "$work/display")"
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
cd "$work"

# Starts the editor on a file and leaves its window id in $window.
open_editor() {
  "$exe" --edit "$1" --scale 1 --nosound --nomusic --seed 3 --data "$data" >"$work/editor.log" 2>&1 &
  editor=$!
  window=""
  for _ in $(seq 300); do  # long enough for a machine busy building
    window="$(xdotool search --onlyvisible --name 'Pimbrook stage editor' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no editor window for $1"
  sleep 0.3
  xdotool windowfocus --sync "$window"
}
close_editor() {
  kill "$editor" 2>/dev/null || true
  wait "$editor" 2>/dev/null || true
  editor=""
}
# Presses Ctrl+S in the editor and waits until the file is written (its time changes).
save_and_wait() {
  local file="$1"
  touch -d '2000-01-01' "$file" 2>/dev/null || true
  local stamp
  stamp="$(stat -c %Y "$file" 2>/dev/null || echo none)"
  xdotool key --clearmodifiers ctrl+s
  for _ in $(seq 50); do
    [ "$(stat -c %Y "$file" 2>/dev/null || echo none)" != "$stamp" ] && return 0
    sleep 0.1
  done
  fail "Ctrl+S wrote nothing to $file"
}
# Pixels that differ between two pictures in the stage's 512 x 432 at the window's top left.
stage_diff() {
  convert "$1" -crop 512x432+0+0 +repage "$work/a.png"
  convert "$2" -crop 512x432+0+0 +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}

# 1. A new stage: the window shows the stage and the palette; Ctrl+S writes a stage that passes check.
open_editor new.dat
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 432 ] || fail "editor window is ${WIDTH}x${HEIGHT}, expected 800x432"
import -window "$window" "$work/new.png"
colours="$(convert "$work/new.png" -crop 288x432+512+0 +repage -format %k info:)"
[ "$colours" -gt 50 ] || fail "the palette shows only $colours colours"
ok "the editor window shows the stage and a palette of $colours colours"
save_and_wait new.dat
"$stagetool" check new.dat || fail "the new stage fails pimbrook-stagetool check"
ok "Ctrl+S wrote a new stage that passes pimbrook-stagetool check"
"$exe" --headless --stage-file new.dat --seed 3 --run-ms 300 --data "$data" --screenshot "$work/new-game.png" >/dev/null 2>&1
diff="$(stage_diff "$work/new.png" "$work/new-game.png")"
# Only the cursor and the faded tea-set parts (shown in turn in the game) lie over the stage.
[ "$diff" -lt 6000 ] || fail "$diff pixels of the stage differ from the game's first frame"
ok "the stage is drawn where and as the game starts it ($diff pixels of cursor and faded tea set)"
close_editor

# 2. A copy of a game stage saved untouched keeps its bytes.
cp "$data/dat/ZelkMap03.dat" original.dat
cp original.dat copy.dat
open_editor copy.dat
save_and_wait copy.dat
cmp copy.dat original.dat || fail "an untouched stage saved with other bytes"
ok "an untouched game stage saves byte for byte"

# 3. A click on a floor cell (with the last floor chosen: Shift+Tab from the first obstacle)
#    changes the saved stage; Ctrl+Z then Ctrl+S gives the original bytes again.
cell="$(python3 - original.dat <<'PY'
import sys
b = open(sys.argv[1], 'rb').read()
actors = {(b[p + 2], b[p + 3]) for p in range(1024, len(b), 5)}
for y in range(1, 15):
    for x in range(1, 15):
        i = 2 * (16 * y + x)
        if b[i + 1] == 0x80 and b[i] != 7 and b[512 + i + 1] == 0 and (x, y) not in actors:
            print(x, y); sys.exit(0)
PY
)"
read -r cx cy <<<"$cell"
xdotool key --clearmodifiers shift+Tab
xdotool mousemove --window "$window" $((32 * cx + 16)) $((24 * (cy + 1) + 12))
sleep 0.1
xdotool click 1
sleep 0.2
save_and_wait copy.dat
cmp -s copy.dat original.dat && fail "the click on floor cell ($cx, $cy) changed nothing"
"$stagetool" check copy.dat || fail "the changed stage fails pimbrook-stagetool check"
changed="$( (cmp -l copy.dat original.dat || true) | wc -l)"
[ "$changed" = 1 ] || fail "the click changed $changed bytes, expected the one floor byte"
ok "a click on floor cell ($cx, $cy) changed the saved stage (one byte)"
xdotool key --clearmodifiers ctrl+z
sleep 0.2
save_and_wait copy.dat
cmp copy.dat original.dat || fail "Ctrl+Z then Ctrl+S did not give the original bytes"
ok "Ctrl+Z then Ctrl+S gave the original bytes again"

# 4. F5 plays the stage: the intro shows the game's own first frame; Escape comes back.
import -window "$window" "$work/before-play.png"
xdotool key F5
sleep 1
import -window "$window" "$work/play.png"
"$exe" --headless --stage-file copy.dat --seed 3 --run-ms 300 --data "$data" --screenshot "$work/game.png" >/dev/null 2>&1
diff="$(stage_diff "$work/play.png" "$work/game.png")"
[ "$diff" = 0 ] || fail "the play test's intro differs from the game's in $diff pixels"
ok "F5 plays the stage: its intro is the game's, pixel for pixel"
xdotool key Escape
sleep 0.5
import -window "$window" "$work/after-play.png"
convert "$work/before-play.png" -crop 288x270+512+20 +repage "$work/p1.png"
convert "$work/after-play.png" -crop 288x270+512+20 +repage "$work/p2.png"
back="$(compare -metric AE "$work/p1.png" "$work/p2.png" null: 2>&1 || true)"
[ "$back" = 0 ] || fail "after Escape the palette differs in $back pixels"
diff="$(stage_diff "$work/after-play.png" "$work/before-play.png")"
[ "$diff" = 0 ] || fail "after Escape the stage differs in $diff pixels from before F5"
ok "Escape came back to the editor as it was"
kill -0 "$editor" || fail "the editor ended"
close_editor

# 5. Unsaved changes survive one close box: the first close is refused, a saved stage closes.
open_editor unsaved.dat
python3 "$here/closebox.py" "$window"
sleep 0.5
kill -0 "$editor" 2>/dev/null || fail "the close box ended the editor with a stage never saved"
save_and_wait unsaved.dat
python3 "$here/closebox.py" "$window"
for _ in $(seq 30); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor" 2>/dev/null && fail "the close box did not end the editor once saved"
status=0; wait "$editor" || status=$?
editor=""
[ "$status" = 0 ] || fail "the editor ended with status $status"
ok "the first close box with unsaved changes is refused; once saved, it closes (status 0)"

# 6. A file that is there but is no stage: said on one line, exit status 1, no window.
head -c 100 /dev/zero >short.dat
status=0; "$exe" --edit short.dat --data "$data" >/dev/null 2>"$work/short.log" || status=$?
[ "$status" = 1 ] && grep -q "short.dat: file of 100 bytes is shorter" "$work/short.log" ||
  fail "--edit on a short file: status $status, $(cat "$work/short.log")"
ok "a file that is no stage is refused (status 1): $(cat "$work/short.log")"

# 7. A --screenshot that cannot be written when the editor ends: said with the reason, exit 3.
"$exe" --edit unsaved.dat --scale 1 --nosound --nomusic --data "$data" \
       --screenshot "$work/no/such/folder/shot.png" >"$work/editor.log" 2>&1 &
editor=$!
[ -n "$(wait_for_window 'Pimbrook stage editor')" ] || fail "no editor window for the screenshot run"
kill -TERM "$editor"
status=0; wait "$editor" || status=$?
editor=""
[ "$status" = 3 ] && grep -q "cannot write $work/no/such/folder/shot.png: " "$work/editor.log" ||
  fail "--screenshot into a missing folder: status $status, $(cat "$work/editor.log")"
ok "a --screenshot that cannot be written is said, exit status 3"

echo "$passed passed, 0 failed"
