#pragma once
#include <functional>
#include <memory>
#include <string>

// The music: one MIDI file, played asynchronously with an end-of-playback notification.
enum class MediaNotify { Successful, Superseded, Aborted, Failure };

class MusicBackend {
 public:
  virtual ~MusicBackend() = default;
  virtual bool open(const std::string& path) = 0;
  // Starts playback from the start; when it ends by itself the backend calls finished()
  // (from any thread: the media player posts it to the message loop).
  virtual bool play(std::function<void()> finished) = 0;
  virtual void stop() = 0;
  // Holds the running playback where it is (silent) until unpaused.
  virtual void setPaused(bool) {}
};

class TMediaPlayer {
 public:
  TMediaPlayer();
  ~TMediaPlayer();

  std::string fileName;
  bool wait = true;    // the next command waits for completion (we never do; kept for the form)
  bool notify = false; // the next command asks for a notification
  std::function<void(MediaNotify)> onNotify;

  void open();
  void play();     // from the current position (the start: every stop rewinds)
  void stop();     // an aborted notification if one was asked for
  void rewind();
  // The pause of play: the tune holds where it is and goes on from there. A stop or a new
  // play ends the pause.
  void setPaused(bool paused);
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  int playCount() const { return playCount_; }  // playbacks started, for tests and dumps

  // Called through the message loop when the backend reports the end of a playback.
  void deliverFinished(unsigned generation);

 private:
  bool openOn(MusicBackend* backend);

  bool opened_ = false;
  unsigned openedOn_ = 0;  // which installed back end has the file open (0: none)
  bool playing_ = false;
  bool notifyPending_ = false;
  bool paused_ = false;
  unsigned generation_ = 0;
  int playCount_ = 0;
};

void setMusicBackend(MusicBackend* backend);  // null: no music (silent, never ends)
MusicBackend* musicBackend();
