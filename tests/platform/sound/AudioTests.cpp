#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/Application.h"
#include "platform/files/GamePath.h"
#include "platform/sound/Audio.h"
#include "platform/sound/MediaPlayer.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundfontSearch.h"

namespace {
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// One short note (an eighth of a second at the default tempo), then the end of the track.
std::vector<unsigned char> shortTune() {
  return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,                //
          'M', 'T', 'r', 'k', 0, 0, 0, 12,                                   //
          0x00, 0x90, 60, 100, 0x18, 0x80, 60, 64, 0x00, 0xFF, 0x2F, 0x00};  //
}

// A tenth of a second of silence, 8-bit mono.
std::vector<unsigned char> shortWave() {
  const unsigned rate = 8000, samples = 800;
  std::vector<unsigned char> v = {'R', 'I', 'F', 'F'};
  auto put32 = [&](unsigned x) {
    for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](unsigned x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
  };
  put32(36 + samples);
  for (char c : std::string("WAVEfmt ")) v.push_back(c);
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate);
  put16(1);
  put16(8);
  for (char c : std::string("data")) v.push_back(c);
  put32(samples);
  v.insert(v.end(), samples, 128);
  return v;
}

// SDL's dummy audio driver runs the real mixer without a sound card, in real time.
class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = ::testing::TempDir() + "platform_audio";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "/mid' '" + folder + "/wav'").c_str()), 0);
    writeBytes(folder + "/mid/bgm.mid", shortTune());
    writeBytes(folder + "/wav/crush2.wav", shortWave());
    setDataFolder(folder);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_SOUNDFONTS");
  }
  void TearDown() override {
    stopAudio();
    unsetenv("SDL_AUDIODRIVER");
    setDataFolder(".");
    Application.setClock(TApplication::Clock::Virtual);
  }
  std::string folder;
};

TEST_F(SdlAudio, TuneLoopsThroughTheMixersEndHookAndStopEndsIt) {
  if (access("/usr/share/sounds/sf2/TimGM6mb.sf2", R_OK) != 0) GTEST_SKIP() << "timgm6mb-soundfont missing";
  startAudio(AudioOptions{});
  if (!musicBackend()) GTEST_SKIP() << "no MIDI synthesiser here";
  Application.setClock(TApplication::Clock::Real);
  TMediaPlayer player;
  player.fileName = ".\\mid\\bgm.mid";
  int completed = 0, others = 0;
  player.onNotify = [&](MediaNotify n) {
    if (n != MediaNotify::Successful) {
      ++others;
      return;
    }
    if (++completed == 2) {
      Application.terminate();
      return;
    }
    player.notify = true;
    player.play();
  };
  player.open();
  player.notify = true;
  player.play();
  Application.run(8000);
  EXPECT_EQ(completed, 2) << "the tune did not end by itself, or the end was not delivered";
  EXPECT_EQ(player.playCount(), 2);
  // A stop must never restart it, though the mixer's hook fires on the halt as well.
  player.notify = true;
  player.play();
  player.notify = false;
  player.stop();
  Application.resetClock();
  Application.run(600);
  EXPECT_EQ(player.playCount(), 3);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(others, 1) << "one aborted notification for the stopped playback";
}

// Which fonts the music loads: the option first, else every font of SDL_SOUNDFONTS that loads.
// A list with nothing that loads keeps the game going without music, said once on the first play
// (by the renderer, which loads the soundfont: the playback then stays silent and never ends).
TEST_F(SdlAudio, SoundfontOptionBeforeTheEnvironmentListAndEachFontOfTheList) {
  const std::string font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  if (access(font.c_str(), R_OK) != 0) GTEST_SKIP() << "timgm6mb-soundfont missing";
  struct Case {
    const char* name;
    std::string option, environment;
    bool plays;
  };
  const Case cases[] = {
      {"the option over a list that does not load", font, "/nonexistent/a.sf2", true},
      {"a list with one font that loads", "", "/nonexistent/a.sf2:" + font + ":", true},
      {"a list where nothing loads", "", "/nonexistent/a.sf2:/nonexistent/b.sf2", false},
  };
  Application.setClock(TApplication::Clock::Real);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("SDL_SOUNDFONTS", c.environment.c_str(), 1);
    startAudio(AudioOptions{false, true, c.option});
    ASSERT_NE(musicBackend(), nullptr);
    TMediaPlayer player;
    player.fileName = ".\\mid\\bgm.mid";
    int completed = 0, failed = 0;
    player.onNotify = [&](MediaNotify n) {
      if (n == MediaNotify::Successful) ++completed;
      if (n == MediaNotify::Failure) ++failed;
      Application.terminate();
    };
    ::testing::internal::CaptureStderr();
    player.open();
    player.notify = true;
    player.play();
    Application.resetClock();
    Application.run(c.plays ? 8000 : 1000);
    player.notify = true;
    player.play();  // not tried again
    Application.resetClock();
    Application.run(c.plays ? 0 : 200);
    player.stop();
    stopAudio();  // the renderer has said what it had to say
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(completed, c.plays ? 1 : 0);
    EXPECT_EQ(failed, 0);
    if (!c.plays) {
      EXPECT_NE(said.find("pimbrook: cannot load the music"), std::string::npos) << said;
      EXPECT_NE(said.find("/nonexistent/b.sf2"), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
  }
  unsetenv("SDL_SOUNDFONTS");
}

TEST_F(SdlAudio, EffectsPlayAndMissingFilesAreSilent) {
  startAudio(AudioOptions{true, false, ""});
  playEffect(".\\wav\\crush2.wav");
  playEffect(".\\wav\\crush2.wav");
  playEffect(".\\wav\\NotThere.wav");
  stopEffects();
  SUCCEED();
}

// A soundfont the player named that cannot be read is named, with why; the package is
// advised only when no soundfont is installed at all.
TEST_F(SdlAudio, MissingSoundfontTurnsMusicOffAndNamesTheFile) {
  ::testing::internal::CaptureStderr();
  startAudio(AudioOptions{true, true, "/nonexistent/font.sf2"});
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(musicBackend(), nullptr);
  EXPECT_NE(said.find("/nonexistent/font.sf2 (--soundfont) cannot be read: No such file or directory"),
            std::string::npos) << said;
  const bool anyInstalled = !firstInstalledSoundfont(SystemSoundsFolder).empty();
  EXPECT_EQ(said.find("timgm6mb-soundfont") != std::string::npos, !anyInstalled) << said;
}

// Against a sounds folder that holds no soundfont: which fonts are found there is the next test's.
TEST(SoundfontChoice, OptionThenListThenDebiansDefaultThenTimGM6mb) {
  const std::string noSounds = ::testing::TempDir() + "no-sounds";
  std::filesystem::create_directories(noSounds);
  struct Case {
    const char* name;
    std::string option;
    const char* list;
    std::vector<std::string> fonts;
    std::string problemHas;
  };
  const std::string folder = ::testing::TempDir();
  const std::string mine = folder + "mine.sf2";  // only looked at, never loaded here
  std::ofstream(mine) << std::string("RIFF\4\0\0\0sfbk", 12);
  const std::string text = folder + "words.txt";  // a readable file that is no soundfont
  std::ofstream(text) << "root:x:0:0:root:/root:/bin/bash\n";
  const std::string riff = folder + "sound.wav";  // RIFF, but of another form
  std::ofstream(riff) << std::string("RIFF\4\0\0\0WAVE", 12);
  const Case cases[] = {
      {"the list, empty entries dropped", "", "/a.sf2::/b.sf2:", {"/a.sf2", "/b.sf2"}, ""},
      {"the option over the list", mine, "/a.sf2", {mine}, ""},
      {"a missing option, named", "/no/such.sf2", nullptr, {}, "/no/such.sf2 (--soundfont) cannot be read"},
      {"a folder as the option", folder, nullptr, {}, folder + " (--soundfont) cannot be read: not a file"},
      {"a text file as the option", text, nullptr, {}, "--soundfont " + text + ": it is not a soundfont"},
      {"a wave file as the option", riff, nullptr, {}, "--soundfont " + riff + ": it is not a soundfont"},
      {"nothing named, none installed", "", "", {},
       "no MIDI soundfont found (neither " + noSounds + "/sf2/default-GM.sf2 nor " + noSounds +
           "/sf3/default-GM.sf3), music is off; install the Debian package timgm6mb-soundfont"},
      {"a missing option, none installed", "/no/such.sf2", nullptr, {}, "(install the Debian package timgm6mb-soundfont)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundfontChoice choice = chooseSoundfontsUnder(noSounds, c.option, c.list);
    EXPECT_EQ(choice.fonts, c.fonts);
    if (c.problemHas.empty())
      EXPECT_EQ(choice.problem, "");
    else
      EXPECT_NE(choice.problem.find(c.problemHas), std::string::npos) << choice.problem;
  }
}

// Nothing named: the first of Debian's GM soundfonts that a sounds folder holds, as the soundfont
// packages lay them out (the alternatives default-GM.sf2 and default-GM.sf3 are links to a
// font). sf3-soundfont-gm alone (MuseScore's small font, say) gives only the sf3 alternative.
TEST(SoundfontChoice, TheFirstOfDebiansGeneralMidiSoundfontsInstalled) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::vector<std::string> files;                           // fonts, under the sounds folder
    std::vector<std::pair<std::string, std::string>> links;  // link, target
    std::string chosen;                                      // empty: none, music is off
  };
  const Case cases[] = {
      {"timgm6mb-soundfont: its sf2 alternative", {"sf2/TimGM6mb.sf2"},
       {{"sf2/default-GM.sf2", "TimGM6mb.sf2"}, {"sf3/default-GM.sf3", "../sf2/TimGM6mb.sf2"}}, "sf2/default-GM.sf2"},
      {"only an sf3 font: the sf3 alternative", {"sf3/MuseScore_General_Lite.sf3"},
       {{"sf3/default-GM.sf3", "MuseScore_General_Lite.sf3"}}, "sf3/default-GM.sf3"},
      {"the sf2 alternative left dangling", {"sf3/FluidR3Mono_GM.sf3"},
       {{"sf2/default-GM.sf2", "gone.sf2"}, {"sf3/default-GM.sf3", "FluidR3Mono_GM.sf3"}}, "sf3/default-GM.sf3"},
      {"no alternative: TimGM6mb before the others", {"sf2/FluidR3_GM.sf2", "sf2/TimGM6mb.sf2", "sf3/FluidR3Mono_GM.sf3"},
       {}, "sf2/TimGM6mb.sf2"},
      {"no alternative: FluidR3", {"sf2/FluidR3_GM.sf2", "sf3/FluidR3Mono_GM.sf3"}, {}, "sf2/FluidR3_GM.sf2"},
      {"no alternative: an sf3 font", {"sf3/MuseScore_General_Lite.sf3"}, {}, "sf3/MuseScore_General_Lite.sf3"},
      {"no alternative: FluidR3Mono", {"sf3/FluidR3Mono_GM.sf3"}, {}, "sf3/FluidR3Mono_GM.sf3"},
      {"a folder where the alternative is", {"sf2/default-GM.sf2/x"}, {}, ""},
      {"a font of another name is not looked for", {"sf2/Other.sf2"}, {}, ""},
      {"nothing", {}, {}, ""},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string sounds = ::testing::TempDir() + "sounds-" + std::to_string(number++);
    fs::remove_all(sounds);
    fs::create_directories(sounds + "/sf2");
    fs::create_directories(sounds + "/sf3");
    for (const std::string& file : c.files) {
      fs::create_directories(fs::path(sounds + "/" + file).parent_path());
      std::ofstream(sounds + "/" + file) << std::string("RIFF\4\0\0\0sfbk", 12);
    }
    for (const auto& [link, target] : c.links) fs::create_symlink(target, sounds + "/" + link);
    SoundfontChoice choice = chooseSoundfontsUnder(sounds, "", nullptr);
    if (c.chosen.empty()) {
      EXPECT_EQ(choice.fonts, std::vector<std::string>{});
      EXPECT_NE(choice.problem.find("music is off"), std::string::npos) << choice.problem;
    } else {
      EXPECT_EQ(choice.fonts, std::vector<std::string>{sounds + "/" + c.chosen});
      EXPECT_EQ(choice.problem, "");
    }
  }
}

TEST(NoAudioDevice, GoesOnSilentlyWithOneLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  startAudio(AudioOptions{});
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(musicBackend(), nullptr);
  playEffect(".\\wav\\crush2.wav");  // silent, no crash
  EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  stopAudio();
  unsetenv("SDL_AUDIODRIVER");
}
}  // namespace
