#include <gtest/gtest.h>

#include <optional>

#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/files/GamePath.h"
#include "platform/sound/MediaPlayer.h"

namespace {
// Like the mixer: one playback at a time, and a halt also reports "finished" (as the mixer's
// hook does), possibly on another thread.
class FakeMusic : public MusicBackend {
 public:
  bool open(const std::string& path) override {
    opened = path;
    return openWorks;
  }
  bool play(std::function<void()> finished) override {
    ++starts;
    current = std::move(finished);
    return playWorks;
  }
  void stop() override {
    ++stops;
    if (current) current();  // the halt reports too
    current = nullptr;
  }
  void endByItself() {
    auto f = std::move(current);
    current = nullptr;
    if (f) f();
  }
  std::string opened;
  bool openWorks = true, playWorks = true;
  int starts = 0, stops = 0;
  std::function<void()> current;
};

// The main window's music calls, as the game makes them.
class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application.setClock(TApplication::Clock::Virtual);
    setDataFolder("/data");
    setMusicBackend(&fake);
    player.fileName = ".\\mid\\bgm.mid";
    player.onNotify = [this](MediaNotify n) {
      notes.push_back(n);
      if (n == MediaNotify::Successful) {
        player.wait = false;
        player.notify = true;
        player.play();
      }
    };
    player.open();
    player.wait = false;
  }
  void TearDown() override {
    setMusicBackend(nullptr);
    setDataFolder(".");
  }
  void startMusic() {
    player.notify = true;
    player.play();
  }
  void stopMusic() {
    player.notify = false;
    player.stop();
    player.rewind();
  }
  void deliver() { Application.advanceTo(Application.now()); }

  FakeMusic fake;
  TMediaPlayer player;
  std::vector<MediaNotify> notes;
};

TEST_F(MusicTest, OpensTheGameFileUnderTheDataFolder) { EXPECT_EQ(fake.opened, "/data/mid/bgm.mid"); }

TEST_F(MusicTest, CompletedPlaybackLoopsThroughTheMessageLoop) {
  startMusic();
  EXPECT_EQ(player.playCount(), 1);
  fake.endByItself();
  EXPECT_EQ(player.playCount(), 1) << "the end report waits for the loop";
  deliver();
  EXPECT_EQ(notes, (std::vector<MediaNotify>{MediaNotify::Successful}));
  EXPECT_EQ(player.playCount(), 2);
  EXPECT_TRUE(player.isPlaying());
  fake.endByItself();
  deliver();
  EXPECT_EQ(player.playCount(), 3);
}

TEST_F(MusicTest, StopNeverRestartsTheMusic) {
  startMusic();
  stopMusic();  // the fake reports the halt like the mixer does
  deliver();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.playCount(), 1);
  EXPECT_EQ(notes, (std::vector<MediaNotify>{MediaNotify::Aborted}));
  Application.advanceTo(Application.now() + 60000);
  EXPECT_EQ(player.playCount(), 1);
}

// An end report that was already on its way when the music was stopped is stale.
TEST_F(MusicTest, EndReportRacingAStopIsIgnored) {
  startMusic();
  fake.endByItself();  // posted, not yet delivered
  stopMusic();
  deliver();
  EXPECT_EQ(player.playCount(), 1);
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(MusicTest, EndReportOfAnOldPlaybackDoesNotEndTheNewOne) {
  startMusic();
  auto oldFinished = fake.current;
  stopMusic();
  startMusic();
  oldFinished();  // late report of the first playback
  deliver();
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.playCount(), 2);
}

TEST_F(MusicTest, StopAndStartAgainPlaysFromTheStart) {
  startMusic();
  stopMusic();
  startMusic();
  EXPECT_EQ(fake.starts, 2);
  EXPECT_TRUE(player.isPlaying());
  fake.endByItself();
  deliver();
  EXPECT_EQ(player.playCount(), 3);
}

TEST_F(MusicTest, PlaybackWithoutNotifyEndsQuietly) {
  player.notify = false;
  player.play();
  fake.endByItself();
  deliver();
  EXPECT_TRUE(notes.empty());
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.playCount(), 1);
}

TEST_F(MusicTest, NotifyAppliesToOneCommandOnly) {
  player.notify = true;
  player.play();
  EXPECT_FALSE(player.notify);
}

TEST_F(MusicTest, PlayFailureIsReportedAndNotRetried) {
  fake.playWorks = false;
  startMusic();
  deliver();
  EXPECT_EQ(notes, (std::vector<MediaNotify>{MediaNotify::Failure}));
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(fake.starts, 1);
}

TEST_F(MusicTest, PlayingOverAPlaybackSupersedesIt) {
  startMusic();
  startMusic();
  EXPECT_EQ(notes, (std::vector<MediaNotify>{MediaNotify::Superseded}));
  deliver();
  EXPECT_EQ(player.playCount(), 2);
  EXPECT_TRUE(player.isPlaying());
}

TEST(MusicOpen, BackEndThatCannotOpenIsSilentAndNamesTheFileOnce) {
  FakeMusic fake;
  fake.openWorks = false;
  setMusicBackend(&fake);
  TMediaPlayer player;
  player.fileName = ".\\mid\\bgm.mid";
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(player.open());
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("mid/bgm.mid"), std::string::npos) << said;
  player.notify = true;
  EXPECT_NO_THROW(player.play());
  setMusicBackend(nullptr);
}

TEST(MusicSilent, WithoutBackEndPlaysSilentlyAndNeverEnds) {
  setMusicBackend(nullptr);
  Application.setClock(TApplication::Clock::Virtual);
  TMediaPlayer player;
  player.fileName = ".\\mid\\bgm.mid";
  int notified = 0;
  player.onNotify = [&](MediaNotify) { ++notified; };
  player.open();
  player.notify = true;
  player.play();
  Application.advanceTo(600000);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.playCount(), 1);
  player.notify = false;
  player.stop();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(notified, 1) << "the stop aborts the asked-for notification";
}

TEST(MusicLifetime, ReportArrivingAfterThePlayerIsGoneIsDropped) {
  FakeMusic fake;
  setMusicBackend(&fake);
  Application.setClock(TApplication::Clock::Virtual);
  {
    TMediaPlayer player;
    player.open();
    player.notify = true;
    player.play();
    auto finished = fake.current;
    fake.current = nullptr;
    finished();  // posted while the player still lives
  }
  Application.advanceTo(0);  // must not touch the destroyed player
  setMusicBackend(nullptr);
  SUCCEED();
}
}  // namespace

namespace {
// The window opens the player before the audio starts: the first play opens the file then.
TEST(MusicOpen, AudioStartedAfterOpenStillPlays) {
  setMusicBackend(nullptr);
  Application.setClock(TApplication::Clock::Virtual);
  TMediaPlayer player;
  player.fileName = ".\\mid\\bgm.mid";
  player.open();
  FakeMusic fake;
  setMusicBackend(&fake);
  player.notify = true;
  player.play();
  EXPECT_EQ(fake.opened, "./mid/bgm.mid");
  EXPECT_EQ(fake.starts, 1);
  EXPECT_TRUE(player.isPlaying());
  // Installing a back end again makes the player open the file on it afresh.
  fake.opened.clear();
  player.notify = false;
  player.stop();
  setMusicBackend(&fake);
  player.play();
  EXPECT_EQ(fake.opened, "./mid/bgm.mid");
  player.stop();
  setMusicBackend(nullptr);
}

TEST(MusicOpen, LateOpenFailureFailsThePlaybackWithoutThrowing) {
  setMusicBackend(nullptr);
  TMediaPlayer player;
  player.open();
  FakeMusic fake;
  fake.openWorks = false;
  setMusicBackend(&fake);
  std::vector<MediaNotify> notes;
  player.onNotify = [&](MediaNotify n) { notes.push_back(n); };
  player.notify = true;
  EXPECT_NO_THROW(player.play());
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(fake.starts, 0);
  EXPECT_EQ(notes, (std::vector<MediaNotify>{MediaNotify::Failure}));
  setMusicBackend(nullptr);
}
}  // namespace

namespace {
// A report of a gone player must not reach a new player built in the same place.
TEST(MusicLifetime, StaleReportDoesNotReachANewPlayerAtTheSameAddress) {
  FakeMusic fake;
  setMusicBackend(&fake);
  Application.setClock(TApplication::Clock::Virtual);
  std::optional<TMediaPlayer> slot;
  slot.emplace();
  slot->open();
  slot->play();
  auto oldFinished = fake.current;
  fake.current = nullptr;
  slot.reset();
  slot.emplace();
  slot->open();
  slot->play();  // the same generation number as the gone player's playback
  oldFinished();
  Application.advanceTo(0);
  EXPECT_TRUE(slot->isPlaying());
  slot.reset();
  setMusicBackend(nullptr);
}
}  // namespace
