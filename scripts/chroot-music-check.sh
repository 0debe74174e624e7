#!/bin/sh
# In the system scripts/chroot-package.sh made, with the game installed and no soundfont but an
# sf3 one: the title in a window on a private X server plays its music. SDL's disk audio driver
# writes what would be heard; the title plays no effect, so samples that are not all zero are
# the music. With --nomusic the same run must write silence, or the check proves nothing.
set -eu
work="$(mktemp -d)"
export HOME="$work/home" SDL_AUDIODRIVER=disk
mkdir -p "$HOME"
cd "$work"
cat >run <<'SH'
#!/bin/sh
SDL_DISKAUDIOFILE="$1" /usr/games/pimbrook --scale 1 $2 >"$1.log" 2>&1 &
game=$!
sleep 4
kill -TERM "$game"
wait "$game"
SH
chmod +x run
heard() { tr -d '\000' <"$1" | wc -c; }
for font in /usr/share/sounds/sf2/default-GM.sf2 /usr/share/sounds/sf2/TimGM6mb.sf2; do
  [ ! -e "$font" ] || { echo "music: $font is there: not a check of an sf3 font alone"; exit 1; }
done
echo "music: /usr/share/sounds/sf3/default-GM.sf3 -> $(readlink -f /usr/share/sounds/sf3/default-GM.sf3)"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" ./run "$work/music.raw" ""
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" ./run "$work/silent.raw" --nomusic
if grep -q 'music is off' "$work/music.raw.log" || [ "$(heard "$work/music.raw")" -eq 0 ]; then
  cat "$work/music.raw.log"
  echo "music: none with the sf3 font alone"
  exit 1
fi
[ "$(heard "$work/silent.raw")" -eq 0 ] || { echo "music: --nomusic is not silent, so sound is no sign of music"; exit 1; }
echo "music: $(heard "$work/music.raw") of $(stat -c %s "$work/music.raw") bytes not zero in 4 s of the title (none with --nomusic)"
