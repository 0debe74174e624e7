#!/usr/bin/env bash
# The stage editor in a real window under Xvfb, driven with xdotool as a player would: a new
# stage saved with Ctrl+S passes pimbrook-stagetool check; a copy of a game stage saved untouched keeps
# its bytes; a click on a floor cell changes the saved stage and Ctrl+Z brings the bytes back;
# F5 plays the stage with the game's own intro picture, Escape comes back to the editor; a
# drag, a rectangle fill and a paste change exactly their cells (one undo step each); a room
# of joining walls has the bytes of the same room drawn piece by piece; a stage without a
# player saves and reopens intact while F5 refuses it; leaving with unsaved changes asks; the
# backup of a killed editor is offered back; a stage cleared in play comes back to the editor.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$(dirname "${BASH_SOURCE[0]}")/editor_setup.sh" "$@"
stagetool="$build/tools/stagetool/pimbrook-stagetool"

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
# Pixels that differ between two pictures in the stage's 512 x 432 at the window's top left
# (or the height given: the editor leaves out the status band the game draws from 388 down).
stage_diff() {
  convert "$1" -crop 512x${3:-432}+0+0 +repage "$work/a.png"
  convert "$2" -crop 512x${3:-432}+0+0 +repage "$work/b.png"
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
diff="$(stage_diff "$work/new.png" "$work/new-game.png" 384)"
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

# 5. Leaving with unsaved changes asks Save / Discard / Cancel in the editor's own picture:
#    Cancel keeps the editor and the changes; Discard leaves the file as it was; without
#    changes the close box leaves at once.
open_editor unsaved.dat
import -window "$window" "$work/before-ask.png"
python3 "$here/closebox.py" "$window"
sleep 0.5
kill -0 "$editor" 2>/dev/null || fail "the close box ended the editor with a stage never saved"
import -window "$window" "$work/ask.png"
asked="$(stage_diff "$work/before-ask.png" "$work/ask.png")"
[ "$asked" -gt 5000 ] || fail "the close box drew no question over the stage ($asked pixels)"
xdotool key c
sleep 0.3
kill -0 "$editor" 2>/dev/null || fail "Cancel ended the editor"
import -window "$window" "$work/cancelled.png"
[ "$(stage_diff "$work/before-ask.png" "$work/cancelled.png")" -lt 200 ] || fail "Cancel left the question drawn"
python3 "$here/closebox.py" "$window"
sleep 0.3
xdotool key d
for _ in $(seq 30); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor" 2>/dev/null && fail "Discard did not leave"
status=0; wait "$editor" || status=$?
editor=""
[ "$status" = 0 ] || fail "the editor ended with status $status"
[ -e unsaved.dat ] && fail "Discard wrote unsaved.dat"
[ -e unsaved.dat.backup ] && fail "Discard left a backup"
ok "the close box with unsaved changes asks (in $asked pixels); Cancel stays, Discard leaves nothing written"

cp original.dat escape.dat
open_editor escape.dat
xdotool mousemove --window "$window" $((32 * cx + 16)) $((24 * (cy + 1) + 12)) click 1
sleep 0.2
xdotool key Escape
sleep 0.3
kill -0 "$editor" 2>/dev/null || fail "Escape left with unsaved changes"
xdotool key c
sleep 0.2
save_and_wait escape.dat
cmp -s escape.dat original.dat && fail "Cancel lost the change"
cp escape.dat kept.dat
xdotool mousemove --window "$window" $((32 * cx + 16)) $((24 * (cy + 2) + 12)) click 1
sleep 0.2
xdotool key Escape
sleep 0.3
xdotool key d
for _ in $(seq 30); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor" 2>/dev/null && fail "Escape then Discard did not leave"
wait "$editor" || true
editor=""
cmp escape.dat kept.dat || fail "Discard changed the file"
cp original.dat escape.dat
open_editor escape.dat
xdotool key ctrl+q
for _ in $(seq 30); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor" 2>/dev/null && fail "Ctrl+Q without changes did not leave at once"
wait "$editor" || true
editor=""
ok "Escape with a change asks; Cancel kept the change (saved after), Discard left the file's bytes; Ctrl+Q without changes leaves at once"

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

# Python helpers over stage files: the bytes of a cell's ground, as "variant kind".
ground() { python3 -c "import sys; b=open(sys.argv[1],'rb').read(); i=2*(16*int(sys.argv[3])+int(sys.argv[2])); print(b[i], b[i+1])" "$@"; }
# Drags the mouse with button 1 from cell to cell (x0 y0 x1 y1), one motion per cell passed.
drag_cells() {
  local x0=$1 y0=$2 x1=$3 y1=$4 x y
  xdotool mousemove --window "$window" $((32 * x0 + 16)) $((24 * (y0 + 1) + 12))
  sleep 0.1
  xdotool mousedown 1
  x=$x0; y=$y0
  while [ "$x" != "$x1" ] || [ "$y" != "$y1" ]; do
    [ "$x" -lt "$x1" ] && x=$((x + 1)); [ "$x" -gt "$x1" ] && x=$((x - 1))
    [ "$y" -lt "$y1" ] && y=$((y + 1)); [ "$y" -gt "$y1" ] && y=$((y - 1))
    xdotool mousemove --window "$window" $((32 * x + 16)) $((24 * (y + 1) + 12))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.2
}
# The cells at which two stage files differ, as "x,y" words.
differing_cells() {
  python3 -c "
import sys
a=open(sys.argv[1],'rb').read(); b=open(sys.argv[2],'rb').read()
cells=sorted({(i%512)//2 for i in range(min(len(a),len(b))) if a[i]!=b[i] and i<1024})
print(' '.join('%d,%d'%(c%16,c//16) for c in cells))" "$1" "$2"
}

# 8. A drag paints a row of cells in one undo step; a rectangle fill and a paste change exactly
#    the cells they cover.
open_editor paint.dat
save_and_wait paint.dat
cp paint.dat paint-start.dat
drag_cells 2 9 6 9   # the joining wall, the piece the editor starts with
save_and_wait paint.dat
[ "$(differing_cells paint-start.dat paint.dat)" = "2,9 3,9 4,9 5,9 6,9" ] || fail "the drag changed $(differing_cells paint-start.dat paint.dat)"
[ "$(ground paint.dat 2 9)" = "2 144" ] && [ "$(ground paint.dat 4 9)" = "10 144" ] && [ "$(ground paint.dat 6 9)" = "8 144" ] ||
  fail "the dragged wall did not join: $(ground paint.dat 2 9) / $(ground paint.dat 4 9) / $(ground paint.dat 6 9)"
xdotool key --clearmodifiers ctrl+z
sleep 0.2
save_and_wait paint.dat
cmp paint.dat paint-start.dat || fail "one Ctrl+Z did not take back the whole drag"
ok "a drag painted a joined wall over five cells; one Ctrl+Z took it all back"
xdotool key Prior Tab Tab Tab   # the floors' tab, then wood (floor 3)
xdotool mousemove --window "$window" $((32 * 2 + 16)) $((24 * 3 + 12))
sleep 0.1
xdotool keydown shift
drag_cells 2 2 5 3
xdotool keyup shift
save_and_wait paint.dat
[ "$(differing_cells paint-start.dat paint.dat)" = "2,2 3,2 4,2 5,2 2,3 3,3 4,3 5,3" ] ||
  fail "the rectangle fill changed $(differing_cells paint-start.dat paint.dat)"
[ "$(ground paint.dat 4 3)" = "3 128" ] || fail "the rectangle holds $(ground paint.dat 4 3), not wood"
cp paint.dat filled.dat
ok "Shift+drag filled exactly the eight cells of its rectangle with wood"
xdotool keydown ctrl
drag_cells 2 2 3 3
xdotool keyup ctrl
xdotool key --clearmodifiers ctrl+c ctrl+v
xdotool mousemove --window "$window" $((32 * 9 + 16)) $((24 * 13 + 12))
sleep 0.2
import -window "$window" "$work/paste-preview.png"
save_and_wait paint.dat
cmp paint.dat filled.dat || fail "the paste preview changed the stage before the click"
xdotool click 1
sleep 0.2
save_and_wait paint.dat
[ "$(differing_cells filled.dat paint.dat)" = "9,12 10,12 9,13 10,13" ] || fail "the paste changed $(differing_cells filled.dat paint.dat)"
[ "$(ground paint.dat 10 13)" = "3 128" ] || fail "the pasted cell holds $(ground paint.dat 10 13)"
xdotool key --clearmodifiers ctrl+z
sleep 0.2
save_and_wait paint.dat
cmp paint.dat filled.dat || fail "one Ctrl+Z did not take back the paste"
ok "Ctrl+drag, Ctrl+C, Ctrl+V and a click pasted exactly the four cells under the mouse, in one undo step"
close_editor

# 9. A room drawn with the joining wall has the bytes of the same room drawn piece by piece, and
#    of the room the stage text form's joined wall gives.
python3 - "$work/room.txt" <<'PY'
import sys
rows = ["################", "#0............1#", "#..............#", "#..............#", "#.....x.y.z....#",
        "#..............#", "#.......s......#", "#.####.........#", "#.#..#..u......#", "#.#..#.........#",
        "#.####.........#", "#.......@......#", "#..............#", "#2............3#", "#..............#",
        "################"]
legend = ("legend\n# wall\n. floor 0\n@ floor 0 player up\n0 floor 0 paper 0\n1 floor 0 paper 1\n2 floor 0 paper 2\n"
          "3 floor 0 paper 3\ns floor 0 shortcake 0\nx floor 0 tyaki 0\ny floor 0 tyaki 1\nz floor 0 tyaki 2\n"
          "u floor 0 yunomi 0\nmap\n")
open(sys.argv[1], "w").write(legend + "\n".join(rows) + "\n")
PY
"$stagetool" compile "$work/room.txt" room-text.dat || fail "stagetool compile of the room"
open_editor room.dat
drag_cells 2 7 5 7
drag_cells 5 7 5 10
drag_cells 5 10 2 10
drag_cells 2 10 2 7
save_and_wait room.dat
close_editor
cmp room.dat room-text.dat || fail "the room of joining walls differs from the text form's: $(differing_cells room.dat room-text.dat)"
open_editor hand.dat
for cell in 2,7 3,7 4,7 5,7 5,8 5,9 5,10 4,10 3,10 2,10 2,9 2,8; do
  x="${cell%,*}"; y="${cell#*,}"
  read -r variant _ <<<"$(ground room-text.dat "$x" "$y")"
  xdotool key Next Prior   # back to the obstacles' first piece, the joining wall
  for _ in $(seq 0 "$variant"); do xdotool key Tab; done
  xdotool mousemove --window "$window" $((32 * x + 16)) $((24 * (y + 1) + 12)) click 1
  sleep 0.1
done
save_and_wait hand.dat
close_editor
cmp hand.dat room.dat || fail "the room drawn piece by piece differs: $(differing_cells hand.dat room.dat)"
ok "a room drawn with the joining wall has the bytes of the room drawn piece by piece and of the text form"

# 10. A stage with no player saves with a warning, reopens intact, and F5 refuses it.
open_editor noplayer.dat
xdotool mousemove --window "$window" $((32 * 8 + 16)) $((24 * 12 + 12)) click 3
sleep 0.2
save_and_wait noplayer.dat
check="$("$stagetool" check noplayer.dat 2>&1 || true)"
grep -q "rule 'one-player' broken: no player" <<<"$check" || fail "the saved stage: $check"
import -window "$window" "$work/noplayer.png"
xdotool key F5
sleep 1
import -window "$window" "$work/noplayer-f5.png"
[ "$(stage_diff "$work/noplayer.png" "$work/noplayer-f5.png")" = 0 ] || fail "F5 started a stage with no player"
cp noplayer.dat noplayer-saved.dat
close_editor
open_editor noplayer.dat
save_and_wait noplayer.dat
cmp noplayer.dat noplayer-saved.dat || fail "the stage with no player did not reopen intact"
close_editor
ok "a stage with no player saved ($check), reopened intact; F5 did not play it"

# 11. A killed editor's work comes back: the backup beside the file is offered on reopening.
cp original.dat crash.dat
open_editor crash.dat
for x in 3 4 5 6; do
  xdotool mousemove --window "$window" $((32 * x + 16)) $((24 * 13 + 12)) click 1
  sleep 0.1
done
sleep 0.3
kill -KILL "$editor"; wait "$editor" 2>/dev/null || true; editor=""
[ -s crash.dat.backup ] || fail "no backup beside crash.dat after four changes"
cmp crash.dat original.dat || fail "the killed editor changed crash.dat"
cp crash.dat.backup backup-copy.dat
open_editor crash.dat
import -window "$window" "$work/restore.png"
xdotool key r
sleep 0.2
save_and_wait crash.dat
[ -e crash.dat.backup ] && fail "the save left the backup"
python3 -c "
import sys
a=open('crash.dat','rb').read(); b=open('backup-copy.dat','rb').read()
sys.exit(0 if a[:1024]==b[:1024] else 1)" || fail "the restored stage differs from the backup"
close_editor
ok "the backup of a killed editor was offered back; restored and saved, it was removed"

# 12. F5 on a stage that is cleared in play comes back to the editor with a result, never to stage 2.
cp original.dat clear.dat
open_editor clear.dat
import -window "$window" "$work/before-clear.png"
xdotool key F5
sleep 6.5   # the intro's five seconds, then play
xdotool keydown shift keydown Escape
sleep 0.3
xdotool keyup Escape keyup shift
sleep 1.5
import -window "$window" "$work/after-clear.png"
kill -0 "$editor" || fail "the editor ended after the cleared play test"
diff="$(stage_diff "$work/after-clear.png" "$work/before-clear.png")"
[ "$diff" = 0 ] || fail "after the cleared stage the editor's stage differs in $diff pixels"
sleep 5
import -window "$window" "$work/later.png"
diff="$(stage_diff "$work/later.png" "$work/before-clear.png")"
[ "$diff" = 0 ] || fail "five seconds later the window shows something else ($diff pixels): the next stage?"
close_editor
ok "a stage cleared in the play test came back to the editor and stayed there"

# 13. A set of three stages made in the editor plays through --stage-set to the ending, headless,
#     each stage cleared by the four papers of a recorded walk; the same set as one tar or zip
#     archive plays the same trace.
mkdir -p walkset
make_walk_stage() {  # FILE, then what makes this stage unlike the others
  local file="walkset/$1"
  shift
  open_editor "$file"
  xdotool key Next   # the items' tab: paper 0 first
  for x in 3 5 7 9; do
    xdotool mousemove --window "$window" $((32 * x + 16)) $((24 * 8 + 12)) click 1
    sleep 0.1
    xdotool key Tab
  done
  xdotool key Prior Next Next r r r   # the actors' tab: the player, turned to face right
  xdotool mousemove --window "$window" $((32 * 1 + 16)) $((24 * 8 + 12)) click 1
  sleep 0.1
  "$@"
  save_and_wait "$file"
  close_editor
  "$stagetool" check "$file" || fail "the walk stage $file breaks a rule"
}
wall_drag() { xdotool key Prior Prior; drag_cells "$@"; }  # from the actors' tab to the joining wall
make_walk_stage one.dat true
make_walk_stage two.dat wall_drag 2 12 6 12
make_walk_stage three.dat wall_drag 10 2 13 2
printf 'title = Walk the line\nauthor = The editor test\nversion = 1\nlicence = CC0-1.0\nstage = one.dat\nstage = two.dat\nstage = three.dat\n' >walkset/set.conf
python3 -c "
lines = ['# the title, then a step forward every 0.4 s', '1000 Z', '1100 -']
for t in range(1200, 90000, 400): lines += ['%d Up' % t, '%d -' % (t + 60)]
open('walk.keys', 'w').write('\n'.join(lines) + '\n')"
play_set() {  # SET TRACE [RUN_MS DUMP]
  "$exe" --headless --stage-set "$1" --keys walk.keys --seed 7 --run-ms "${3:-90000}" --data "$data" --trace "$2" \
         --dump-state "${4:-$work/set-dump.json}" || fail "--stage-set $1 ended with status $?"
}
play_set walkset folder-trace.json
clears="$(python3 -c "
import json, sys
seen = []
for line in open('folder-trace.json'):
    j = json.loads(line)
    if j['state'] == 'ssStageClear' and (not seen or seen[-1][0] != j['stage']):
        seen.append((j['stage'], j['outcome'], j['player']['papers'], j['time_ms']))
print(' '.join('%d:%d:%d:%d' % s for s in seen))")"
read -r c1 c2 c3 rest <<<"$clears"
[ "${c1%:*}" = 1:1:4 ] && [ "${c2%:*}" = 2:1:4 ] && [ "${c3%:*}" = 3:1:4 ] && [ -z "$rest" ] ||
  fail "the set's clears (stage:outcome:papers:ms) are $clears"
ending=$(( ${c3##*:} + 17000 ))
play_set walkset "$work/t.json" "$ending" "$work/ending.json"
python3 -c "import json,sys; j=json.load(open('$work/ending.json')); sys.exit(0 if (j['state'], j['stage']) == ('ssEnding', 3) else 1)" ||
  fail "no ending after the set's third stage: $(head -c 200 "$work/ending.json")"
python3 -c "import json,sys; j=json.load(open('$work/set-dump.json')); sys.exit(0 if j['state'] == 'ssTitle' else 1)" ||
  fail "the run did not come back to the title after the ending"
ok "a set of three stages made in the editor played to the ending, each cleared by the papers ($clears)"
for archive in walkset.tar walkset.zip; do
  "$exe" --stage-set walkset --pack-set "$archive" --data "$data" || fail "--pack-set $archive: status $?"
  play_set "$archive" "$archive-trace.json"
  cmp folder-trace.json "$archive-trace.json" || fail "the set from $archive played another trace"
done
"$exe" --headless --stage-set walkset.zip --run-ms 500 --data "$data" --screenshot "$work/set-title.png" >/dev/null
convert "$work/set-title.png" -crop 512x28+0+376 +repage -format %k info: >"$work/colours"
[ "$(cat "$work/colours")" -gt 1 ] || fail "the set's title band on the title screen is empty"
ok "the set packed as a tar and as a zip played the same trace; the title screen names the set"

# 14. --edit on a folder edits a stage set: a new set starts with one stage; keys add, move and
#     take out stages, go through them, and type the set's fields; set.conf follows each change.
conf_stages() { grep '^stage = ' newset/set.conf | sed 's/^stage = //' | tr '\n' ' '; }
open_editor newset/
[ "$(conf_stages)" = "stage1.dat " ] || fail "a new set holds: $(conf_stages)"
xdotool key --clearmodifiers ctrl+n
sleep 0.3
[ "$(conf_stages)" = "stage1.dat stage2.dat " ] || fail "Ctrl+N left the set as: $(conf_stages)"
xdotool mousemove --window "$window" $((32 * 4 + 16)) $((24 * 6 + 12)) click 1
sleep 0.2
save_and_wait newset/stage2.dat
cmp -s newset/stage1.dat newset/stage2.dat && fail "the click on the second stage changed nothing"
xdotool key --clearmodifiers ctrl+Left
sleep 0.3
[ "$(conf_stages)" = "stage2.dat stage1.dat " ] || fail "Ctrl+Left left the set as: $(conf_stages)"
xdotool key F2
for _ in $(seq 6); do xdotool key BackSpace; done   # the title the folder's name gave
xdotool type --delay 30 "Night shift"
xdotool key Tab
xdotool type --delay 30 "A. Modder"
xdotool key Return
sleep 0.3
grep -qx 'title = Night shift' newset/set.conf && grep -qx 'author = A. Modder' newset/set.conf ||
  fail "the typed fields: $(cat newset/set.conf)"
xdotool key --clearmodifiers ctrl+Next
sleep 0.2
xdotool key --clearmodifiers ctrl+d
sleep 0.3
[ "$(conf_stages)" = "stage2.dat " ] || fail "Ctrl+D left the set as: $(conf_stages)"
[ -f newset/stage1.dat ] || fail "Ctrl+D deleted the stage's file"
xdotool key ctrl+q
for _ in $(seq 30); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor" 2>/dev/null && fail "Ctrl+Q did not leave a set with nothing unsaved"
wait "$editor" || true
editor=""
"$exe" --headless --stage-set newset --run-ms 500 --data "$data" --dump-state "$work/newset.json" || fail "the new set does not play"
ok "a set made with --edit on a folder: Ctrl+N added, Ctrl+Left moved, F2 typed its fields, Ctrl+D took out a stage (its file kept)"

# 15. The sets installed under $XDG_DATA_HOME/pimbrook/sets/ are offered on the title: Right
#     shows the set's title, Z plays its first stage (the intro as --stage-set shows it).
mkdir -p xdg/pimbrook/sets xdgconfig
cp walkset.zip xdg/pimbrook/sets/
XDG_DATA_HOME="$work/xdg" XDG_CONFIG_HOME="$work/xdgconfig" "$exe" --scale 1 --nosound --nomusic --seed 7 \
  --data "$data" --dump-state "$work/offered.json" >"$work/game.log" 2>&1 &
editor=$!
game_window="$(wait_for_window)"
[ -n "$game_window" ] || fail "no game window"
sleep 0.5
xdotool windowfocus --sync "$game_window"
import -window "$game_window" "$work/offer.png"
xdotool keydown Right; sleep 0.25; xdotool keyup Right   # held past one poll of the title
sleep 0.3
import -window "$game_window" "$work/offer-set.png"
convert "$work/offer.png" -crop 512x26+0+332 +repage "$work/band1.png"
convert "$work/offer-set.png" -crop 512x26+0+332 +repage "$work/band2.png"
band="$(compare -metric AE "$work/band1.png" "$work/band2.png" null: 2>&1 || true)"
[ "$band" -gt 100 ] || fail "Right on the title did not show the set's title ($band pixels)"
xdotool keydown z; sleep 0.25; xdotool keyup z
sleep 1
kill -TERM "$editor"; wait "$editor" || true; editor=""
# The run's state when it ended: stage 1 of the set, whose player starts at (1, 7).
python3 -c "
import json, sys
j = json.load(open('$work/offered.json'))
sys.exit(0 if j['stage'] == 1 and j['player'] and j['player']['cellY'] == 7 else 1)" ||
  fail "the offered set's first stage is not what plays: $(head -c 300 "$work/offered.json")"
ok "the title offers the installed set by its title ($band pixels of band); Z plays its first stage"

echo "$passed passed, 0 failed"
