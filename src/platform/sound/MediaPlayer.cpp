#include "platform/sound/MediaPlayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/files/GamePath.h"

namespace {
MusicBackend* currentBackend = nullptr;
// Counts installations, so a new back end at an old one's address is still a new one.
unsigned backendInstall = 0;
// Players still alive, each with a serial number: an end-of-playback message may arrive after
// its player is gone, even when a new player has since been built at the same address.
struct LivePlayer {
  const TMediaPlayer* player;
  unsigned serial;
  bool operator==(const LivePlayer&) const = default;
};
std::vector<LivePlayer>& livePlayers() {
  static std::vector<LivePlayer> live;
  return live;
}
unsigned nextSerial = 0;
unsigned serialOf(const TMediaPlayer* p) {
  for (const LivePlayer& l : livePlayers())
    if (l.player == p) return l.serial;
  return 0;
}
bool isAlive(const TMediaPlayer* p, unsigned serial) {
  auto& live = livePlayers();
  return std::find(live.begin(), live.end(), LivePlayer{p, serial}) != live.end();
}
}  // namespace

void setMusicBackend(MusicBackend* backend) {
  currentBackend = backend;
  ++backendInstall;
}
MusicBackend* musicBackend() { return currentBackend; }

TMediaPlayer::TMediaPlayer() { livePlayers().push_back(LivePlayer{this, ++nextSerial}); }

TMediaPlayer::~TMediaPlayer() {
  if (playing_ && currentBackend) currentBackend->stop();
  auto& live = livePlayers();
  live.erase(std::remove_if(live.begin(), live.end(), [this](const LivePlayer& l) { return l.player == this; }),
             live.end());
}

// Without a back end the player opens and "plays" silently, and a playback never ends.
// A music file that cannot be opened leaves the game silent, said once on standard error:
// the game plays as well without its tune.
void TMediaPlayer::open() {
  opened_ = true;
  notify = false;
  if (currentBackend && !openOn(currentBackend))
    std::fprintf(stderr, "pimbrook: cannot open the music %s; playing without it\n", gamePath(fileName).c_str());
}

bool TMediaPlayer::openOn(MusicBackend* backend) {
  openedOn_ = backend->open(gamePath(fileName)) ? backendInstall : 0;
  return openedOn_ != 0;
}

void TMediaPlayer::play() {
  paused_ = false;  // the back end starts every playback unpaused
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
  // The audio may have started after the player was opened: open the file on this back end
  // now. A failure here ends the playback as a failed one (no error in the middle of play).
  bool ready = openedOn_ == backendInstall || openOn(currentBackend);
  // The back end may call this on its own thread: only post, and let the loop deliver it.
  unsigned serial = serialOf(this);
  bool started = ready && currentBackend->play([this, serial, generation] {
    Application.post([this, serial, generation] {
      if (isAlive(this, serial)) deliverFinished(generation);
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

void TMediaPlayer::setPaused(bool paused) {
  if (paused == paused_ || (paused && !playing_)) return;
  paused_ = paused;
  if (currentBackend) currentBackend->setPaused(paused);
}

// A stop ends the playback with an aborted notification (if it asked for one) and leaves the
// player at the start. The back end's own end report for the halted playback is now stale.
void TMediaPlayer::stop() {
  notify = false;
  setPaused(false);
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
