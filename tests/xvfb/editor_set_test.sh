#!/usr/bin/env bash
# A stage set as a whole in the editor, in a real window under Xvfb: a set with one broken stage
# shows it red in the panel's stage row, and F7 and Ctrl+P refuse it (nothing played, nothing
# packed); the mended set packs with Ctrl+P into FOLDER.zip, byte for byte what --pack-set
# writes, and F7 plays it from its first stage through its tallies and ending (each stage cleared
# with Shift+Escape), then the editor shows its stage again.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/editor_setup.sh" "$@"
# The colour (#RRGGBB) of one pixel of a picture.
pixel() { convert "$1" -format "#%[hex:p{$2,$3}]" info: | cut -c1-7; }
stage_diff() {
  convert "$1" -crop 512x384+0+0 +repage "$work/a.png"
  convert "$2" -crop 512x384+0+0 +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}

mkdir set
printf 'title = Three\nstage = one.dat\nstage = two.dat\nstage = three.dat\n' >set/set.conf
for n in one two three; do cp "$data/dat/ZelkMap01.dat" "set/$n.dat"; done
# Stage 2 without its shortcake.
python3 - set/two.dat <<'PY'
import sys
b = bytearray(open(sys.argv[1], 'rb').read())
for i in range(256):
    if b[512 + 2 * i + 1] == 0xC0:
        b[512 + 2 * i:512 + 2 * i + 2] = b'\0\0'
open(sys.argv[1], 'wb').write(b)
PY

# 1. The broken stage is marked in the panel's stage row; F7 and Ctrl+P refuse the set.
open_editor set
import -window "$window" before.png
# The row's boxes (22 pixels apart from x = 548) under the piece and cell lines.
row=$(( 234 + 4 + 14 + 14 + 4 + 6 ))
[ "$(pixel before.png 550 $row)" = "#78D878" ] || fail "stage 1 is not green in the stage row: $(pixel before.png 550 $row)"
[ "$(pixel before.png 572 $row)" = "#FF6A6A" ] || fail "the broken stage 2 is not red in the stage row: $(pixel before.png 572 $row)"
[ "$(pixel before.png 594 $row)" = "#78D878" ] || fail "stage 3 is not green in the stage row"
xdotool key F7
sleep 1.5
import -window "$window" refused.png
[ "$(stage_diff refused.png before.png)" = 0 ] || fail "F7 played a set with a broken stage"
xdotool key --clearmodifiers ctrl+p
sleep 0.5
[ -e set.zip ] && fail "Ctrl+P packed a set with a broken stage"
close_editor
ok "a set with a broken stage: marked red in the stage row, F7 and Ctrl+P refused it"

# 2. Mended, Ctrl+P writes set.zip beside the folder with the bytes of --pack-set.
cp "$data/dat/ZelkMap01.dat" set/two.dat
printf 'title = Two\nstage = one.dat\nstage = two.dat\n' >set/set.conf
open_editor set
xdotool key --clearmodifiers ctrl+p
for _ in $(seq 30); do [ -s set.zip ] && break; sleep 0.1; done
[ -s set.zip ] || fail "Ctrl+P wrote no set.zip"
"$exe" --data "$data" --stage-set set --pack-set command-line.zip || fail "--pack-set failed"
cmp -s set.zip command-line.zip || fail "the editor's set.zip differs from --pack-set's"
ok "Ctrl+P packed the set into set.zip, byte for byte what --pack-set writes"

# 3. F7 plays the whole set: both stages (cleared with Shift+Escape), their tallies, the ending,
#    then the editor again. The same editor: the P of Ctrl+P must not reach the game as a pause.
import -window "$window" before-set.png
xdotool key F7
clear_stage() {
  sleep 6.5  # the intro's five seconds, then play
  xdotool keydown shift keydown Escape
  sleep 0.3
  xdotool keyup Escape keyup shift
}
clear_stage
sleep 10   # the tally, then the next stage's intro
sleep 6.5
import -window "$window" playing-2.png  # stage 2 at play
xdotool keydown shift keydown Escape
sleep 0.3
xdotool keyup Escape keyup shift
back=""
for _ in $(seq 80); do
  sleep 0.5
  import -window "$window" after-set.png
  kill -0 "$editor" || fail "the editor ended during F7"
  if [ "$(stage_diff after-set.png before-set.png)" = 0 ]; then back=yes; break; fi
done
[ -n "$back" ] || fail "after F7 the editor did not show its stage again"
# The panel's heading named stage 1 while it played and stage 2 while stage 2 played.
heading_diff() {
  convert "$1" -crop 288x20+512+0 +repage "$work/a.png"
  convert "$2" -crop 288x20+512+0 +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}
[ "$(heading_diff playing-2.png before-set.png)" != 0 ] || fail "while stage 2 of the set played the heading still named stage 1"
[ "$(heading_diff after-set.png before-set.png)" = 0 ] || fail "back in the editor the heading does not name its stage again"
close_editor
ok "F7 played the whole set through its ending and came back to the editor"

# 4. Stage files that cannot be read (cut short) never block the set: it opens at its first stage
#    that can be read, Ctrl+PageDown goes past one, and Ctrl+D right after takes it out.
mkdir cut
printf 'title = Cut\nstage = a.dat\nstage = b.dat\nstage = c.dat\nstage = d.dat\n' >cut/set.conf
for n in b d; do cp "$data/dat/ZelkMap01.dat" "cut/$n.dat"; done
for n in a c; do head -c 1000 "$data/dat/ZelkMap01.dat" >"cut/$n.dat"; done
open_editor cut
xdotool key --clearmodifiers ctrl+d
sleep 0.5
[ "$(grep '^stage' cut/set.conf | tr '\n' ' ')" = "stage = b.dat stage = c.dat stage = d.dat " ] ||
  fail "Ctrl+D on opening did not take the unreadable first stage out: $(cat cut/set.conf)"
xdotool key --clearmodifiers ctrl+Next
sleep 0.3
xdotool key --clearmodifiers ctrl+d
sleep 0.5
[ "$(grep '^stage' cut/set.conf | tr '\n' ' ')" = "stage = b.dat stage = d.dat " ] ||
  fail "Ctrl+PageDown did not go past the unreadable stage, or Ctrl+D did not take it out: $(cat cut/set.conf)"
[ -e cut/a.dat ] && [ -e cut/c.dat ] || fail "a stage taken out lost its file"
kill -0 "$editor" || fail "the editor ended"
close_editor
ok "stages cut short: the set opened, Ctrl+PageDown went past one, Ctrl+D took each out"

echo "all $passed passed"
