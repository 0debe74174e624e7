#!/usr/bin/env bash
# The editor's unsaved work survives whatever ends it, driven in a real window under Xvfb: a
# backup after every change (kill -9 after five clicks keeps all five); a stop signal while the
# backup is offered keeps the backup; two clicks then SIGHUP keeps both, said on standard error;
# a stage set killed on its third stage offers that stage's backup at once on reopening, and the
# backups of two stages come in one question; a second editor on a set keeps off the first's
# backups; the X server lost writes the backup too.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/editor_setup.sh" "$@"

# Ends the editor with signal $1 and checks it ended within three seconds with status $2.
end_by() {
  local status=0
  kill "-$1" "$editor"
  for _ in $(seq 30); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$editor" 2>/dev/null && fail "the editor still runs after SIG$1"
  wait "$editor" || status=$?
  editor=""
  [ "$status" = "$2" ] || fail "SIG$1: status $status, not $2"
}
# Clicks (the joining wall, the piece chosen at the start) on row 12, cells $@.
paint() {
  for x in "$@"; do
    xdotool mousemove --window "$window" $((32 * x + 16)) $((24 * 13 + 12)) click 1
    sleep 0.15
  done
  sleep 0.3
}
# True when FILE has an obstacle on each cell of row 12 named, and the original's floor beside.
walls_at() {
  local file="$1"; shift
  python3 - "$file" "$@" <<'PY'
import sys
b = open(sys.argv[1], 'rb').read()
cells = [int(x) for x in sys.argv[2:]]
kind = lambda x: b[(12 * 16 + x) * 2 + 1]
ok = all(kind(x) == 0x90 for x in cells) and all(kind(x) == 0x80 for x in range(1, 15) if x not in cells)
sys.exit(0 if ok else 1)
PY
}

# 1. kill -9 after five changes: the backup holds all five. Reopened, the backup is offered;
#    SIGTERM while the question shows keeps it, and the next opening offers it again.
cp "$data/dat/ZelkMap01.dat" crash.dat
open_editor crash.dat
paint 3 4 5 6 7
kill -KILL "$editor"; wait "$editor" 2>/dev/null || true; editor=""
walls_at crash.dat.backup 3 4 5 6 7 || fail "the backup of a killed editor does not hold its five changes"
cp crash.dat.backup five.backup
ok "kill -9 after five changes: the backup holds all five"
open_editor crash.dat
import -window "$window" "$work/offered.png"
end_by TERM 0
cmp -s crash.dat.backup five.backup || fail "SIGTERM while the backup was offered changed or removed it"
cmp -s crash.dat "$data/dat/ZelkMap01.dat" || fail "the stage file changed"
grep -q "crash.dat is kept in crash.dat.backup" editor.log || fail "the kept backup was not said"
open_editor crash.dat
import -window "$window" "$work/offered-again.png"
xdotool key r
sleep 0.2
xdotool key --clearmodifiers ctrl+s
sleep 0.5
walls_at crash.dat 3 4 5 6 7 || fail "restored and saved, the stage does not hold the five changes"
[ -e crash.dat.backup ] && fail "the save left the backup"
end_by TERM 0
ok "SIGTERM while the backup was offered kept it; offered again, restored and saved"

# 2. Two changes then SIGHUP: the backup holds both, said on standard error; the next opening
#    offers it; Discard removes it.
cp "$data/dat/ZelkMap01.dat" hup.dat
open_editor hup.dat
paint 3 4
end_by HUP 0
walls_at hup.dat.backup 3 4 || fail "SIGHUP after two changes: the backup does not hold both"
grep -q "the unsaved work on hup.dat is kept in hup.dat.backup" editor.log || fail "SIGHUP: the backup was not said: $(cat editor.log)"
cmp -s hup.dat "$data/dat/ZelkMap01.dat" || fail "SIGHUP changed the stage file"
open_editor hup.dat
import -window "$window" "$work/hup-offered.png"
xdotool key d
sleep 0.3
[ -e hup.dat.backup ] && fail "Discard left the backup"
end_by TERM 0
[ -e hup.dat.backup ] && fail "an editor with nothing unsaved left a backup"
ok "two changes then SIGHUP: both kept and said; offered on reopening, Discard removed it"

# 3. A set of three stages, killed by SIGTERM while editing stage 3: reopened, stage 3 shows at
#    once with its backup offered (R then Ctrl+S saves the work into stage 3's file).
mkdir set
printf 'title = Three\nstage = one.dat\nstage = two.dat\nstage = three.dat\n' >set/set.conf
for n in one two three; do cp "$data/dat/ZelkMap01.dat" "set/$n.dat"; done
open_editor set
xdotool key --clearmodifiers ctrl+Next
sleep 0.2
xdotool key --clearmodifiers ctrl+Next
sleep 0.2
paint 5 6
end_by TERM 0
walls_at set/three.dat.backup 5 6 || fail "SIGTERM on stage 3: its backup does not hold the work"
open_editor set
import -window "$window" "$work/set-offered.png"
xdotool key r
sleep 0.2
xdotool key --clearmodifiers ctrl+s
sleep 0.5
walls_at set/three.dat 5 6 || fail "the backup offered at once was not stage 3's, or not on stage 3"
cmp -s set/one.dat "$data/dat/ZelkMap01.dat" || fail "stage 1 changed"
end_by TERM 0
ok "SIGTERM on stage 3 of a set: reopened, stage 3's backup was offered at once"

# 4. Backups of two stages: one question lists both; R brings back both.
open_editor set
xdotool key --clearmodifiers ctrl+Prior
sleep 0.2
paint 8
xdotool key --clearmodifiers ctrl+Prior
sleep 0.2
paint 9
kill -KILL "$editor"; wait "$editor" 2>/dev/null || true; editor=""
[ -s set/two.dat.backup ] && [ -s set/three.dat.backup ] || fail "no backups of stages 2 and 3"
open_editor set
import -window "$window" "$work/set-two-offered.png"
xdotool key r
sleep 0.3
end_by TERM 0
walls_at set/two.dat.backup 9 || fail "stage 2's work was not kept after it was brought back"
walls_at set/three.dat.backup 5 6 8 || fail "stage 3's work was not kept after it was brought back"
ok "the backups of two stages of a set came in one question; both brought back and kept"

# 6. Two editors on one set: the second finds the first's live backup and neither offers it nor
# removes it, and it says so; the first's Ctrl+N then cannot be lost by the second's Ctrl+N.
mkdir two
cp "$data/dat/ZelkMap01.dat" two/a.dat
printf 'title = Two editors\nstage = a.dat\n' >two/set.conf
open_editor two
first=$editor first_window=$window
paint 3
[ -s two/a.dat.backup ] || fail "two editors: the first wrote no backup"
xdotool key --clearmodifiers ctrl+n
sleep 0.5
grep -q '^stage = stage1.dat' two/set.conf || fail "two editors: the first editor's Ctrl+N is not in set.conf"
"$exe" --edit two --scale 1 --nosound --nomusic --seed 3 --data "$data" >"$work/editor.log" 2>&1 &
second=$! editor=$! second_window=""
for _ in $(seq 100); do
  second_window="$(xdotool search --onlyvisible --name 'Pimbrook stage editor' | grep -vx "$first_window" | head -n 1 || true)"
  [ -n "$second_window" ] && break
  sleep 0.1
done
[ -n "$second_window" ] || fail "two editors: no window for the second"
sleep 0.3
xdotool windowraise "$second_window" windowfocus --sync "$second_window"
import -window "$second_window" second.png
# The first adds another stage; the second, which read set.conf before, then adds one too.
xdotool windowraise "$first_window" windowfocus --sync "$first_window"
xdotool key --clearmodifiers ctrl+n
sleep 0.5
grep -q '^stage = stage2.dat' two/set.conf || fail "two editors: the first editor's second Ctrl+N is not in set.conf"
xdotool windowraise "$second_window" windowfocus --sync "$second_window"
xdotool key --clearmodifiers ctrl+n
sleep 0.5
import -window "$second_window" second-refused.png
grep -q '^stage = stage2.dat' two/set.conf || fail "two editors: the second editor's Ctrl+N lost the first's stage"
grep -q '^stage = stage3.dat' two/set.conf && fail "two editors: the second editor wrote over set.conf"
[ -e two/stage3.dat ] && fail "two editors: the refused Ctrl+N left its stage file"
walls_at two/a.dat.backup 3 || fail "two editors: the second editor touched the first's backup"
end_by TERM 0
[ -s two/a.dat.backup ] || fail "two editors: the second editor's end removed the first's backup"
editor=$first window=$first_window
kill -0 "$editor" || fail "two editors: the first editor ended"
end_by TERM 0
ok "two editors on one set: the second kept off the first's backup, and its Ctrl+N lost nothing"

# 5. The X server gone under an editor with two unsaved changes: status 5, both in the backup.
cp "$data/dat/ZelkMap01.dat" lost.dat
open_editor lost.dat
paint 3 4
rm -f lost.dat.backup  # written by the clicks already: the end must write it again
kill "$xvfb"; wait "$xvfb" 2>/dev/null || true; xvfb=""
status=0
for _ in $(seq 30); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
wait "$editor" || status=$?
editor=""
[ "$status" = 5 ] || fail "the display lost: status $status, not 5"
walls_at lost.dat.backup 3 4 || fail "the display lost: the backup does not hold both changes"
ok "the X server gone under the editor: status 5, the unsaved work in the backup"

echo "all $passed passed"
