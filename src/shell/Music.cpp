// The background music: started on the title and at the start of play, looped by its own
// end-of-playback notification, and never restarted by a stop.
#include "shell/MainForm.h"

void TMainForm::StartMusic() {
  MediaPlayer1.notify = true;
  MediaPlayer1.play();
}

void TMainForm::StopMusic() {
  MediaPlayer1.notify = false;
  MediaPlayer1.stop();
  MediaPlayer1.rewind();
}

void TMainForm::MediaPlayer1Notify(MediaNotify notify) {
  if (notify != MediaNotify::Successful) return;
  MediaPlayer1.wait = false;
  MediaPlayer1.notify = true;
  MediaPlayer1.play();
}
