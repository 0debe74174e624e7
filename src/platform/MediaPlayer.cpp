#include "MediaPlayer.h"

#include <algorithm>
#include <vector>

#include "Application.h"
#include "Error.h"
#include "GamePath.h"

namespace {
MusicBackend* currentBackend = nullptr;
// Players still alive: an end-of-playback message may arrive after its player is gone.
std::vector<const TMediaPlayer*>& livePlayers() {
  static std::vector<const TMediaPlayer*> live;
  return live;
}
bool isAlive(const TMediaPlayer* p) {
  auto& live = livePlayers();
  return std::find(live.begin(), live.end(), p) != live.end();
}
}  // namespace

void setMusicBackend(MusicBackend* backend) { currentBackend = backend; }
MusicBackend* musicBackend() { return currentBackend; }

TMediaPlayer::TMediaPlayer() { livePlayers().push_back(this); }

TMediaPlayer::~TMediaPlayer() {
  if (playing_ && currentBackend) currentBackend->stop();
  auto& live = livePlayers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Without a back end the player opens and "plays" silently, and a playback never ends.
// With one, a music file that cannot be opened is an error of the platform.
void TMediaPlayer::open() {
  opened_ = true;
  if (currentBackend && !currentBackend->open(gamePath(fileName)))
    throw PlatformError("Cannot open the music " + gamePath(fileName));
  notify = false;
}

void TMediaPlayer::play() {
  bool wantNotify = notify;
  notify = false;
  if (!opened_) return;
  if (playing_) {
    // Playing again over a playback supersedes its notification.
    ++generation_;
    if (currentBackend) currentBackend->stop();
    playing_ = false;
    if (notifyPending_) {
      notifyPending_ = false;
      if (onNotify) onNotify(MediaNotify::Superseded);
    }
  }
  unsigned generation = ++generation_;
  playing_ = true;
  notifyPending_ = wantNotify;
  ++playCount_;
  if (!currentBackend) return;
  // The back end may call this on its own thread: only post, and let the loop deliver it.
  bool started = currentBackend->play([this, generation] {
    Application.post([this, generation] {
      if (isAlive(this)) deliverFinished(generation);
    });
  });
  if (!started) {
    playing_ = false;
    ++generation_;
    if (notifyPending_) {
      notifyPending_ = false;
      if (onNotify) onNotify(MediaNotify::Failure);
    }
  }
}

// A stop ends the playback with an aborted notification (if it asked for one) and leaves the
// player at the start. The back end's own end report for the halted playback is now stale.
void TMediaPlayer::stop() {
  notify = false;
  if (!playing_) return;
  ++generation_;
  playing_ = false;
  if (currentBackend) currentBackend->stop();
  if (notifyPending_) {
    notifyPending_ = false;
    if (onNotify) onNotify(MediaNotify::Aborted);
  }
}

// Every playback starts from the start, so rewinding only has to end a running one.
void TMediaPlayer::rewind() {
  if (playing_) stop();
  notify = false;
}

void TMediaPlayer::deliverFinished(unsigned generation) {
  if (generation != generation_ || !playing_) return;
  playing_ = false;
  if (notifyPending_) {
    notifyPending_ = false;
    if (onNotify) onNotify(MediaNotify::Successful);
  }
}
