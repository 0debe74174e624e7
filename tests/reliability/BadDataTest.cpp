// Missing or garbled pictures end the program with a clear error naming the file (exit 1, no
// crash, nothing leaked); missing or garbled sounds and music are silent and change nothing.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/files/GamePath.h"
#include "platform/sound/Audio.h"
#include "platform/sound/MediaPlayer.h"
#include "platform/sound/Sound.h"
#include "support/StageBuilder.h"

namespace {
namespace fs = std::filesystem;

enum class Damage { Missing, Truncated, NotABitmap, Empty };
const char* damageName(Damage d) {
  switch (d) {
    case Damage::Missing: return "missing";
    case Damage::Truncated: return "truncated";
    case Damage::NotABitmap: return "not-a-bitmap";
    case Damage::Empty: return "empty";
  }
  return "?";
}

void damage(const std::string& path, Damage d) {
  switch (d) {
    case Damage::Missing: fs::remove(path); break;
    case Damage::Truncated: fs::resize_file(path, fs::file_size(path) / 3); break;
    case Damage::NotABitmap: writeFile(path, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}); break;
    case Damage::Empty: writeFile(path, {}); break;
  }
}

// The screen that loads each picture, and the keys and stage that reach it.
struct PictureCase {
  const char* file;
  std::vector<std::string> args;
  std::string keys;
};

// A closed room where a Boss reaches the standing player at once: three lives go quickly,
// which brings the game-over picture and then the continue menu's entries.
std::vector<unsigned char> losingStage() {
  // The papers and the tea set lie behind her: a stage from outside plays only with them.
  return StageBuilder({"###########", "#P.B......#", "#0123SabcY#", "###########"}).bytes();
}

// Runs the game on the data folder until the screen of the case has loaded its picture.
ProgramRun runPictureCase(const std::string& data, const PictureCase& c) {
  std::vector<std::string> args = {"--data", data, "--run-ms", "200000"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  if (!c.keys.empty()) {
    writeFile(data + "/keys.txt", std::vector<unsigned char>(c.keys.begin(), c.keys.end()));
    args.insert(args.end(), {"--keys", data + "/keys.txt"});
  }
  return runProgram(data, args);
}

std::vector<PictureCase> pictureCases(const std::string& folder) {
  std::string lose = folder + "/lose.dat";
  writeFile(lose, losingStage());
  return {
      {"ZelkChips1.bmp", {}, ""},
      {"ZelkChips2.bmp", {}, ""},
      {"spot.bmp", {}, ""},
      {"heart.bmp", {}, ""},
      {"TimeFont.bmp", {}, ""},
      {"Title.bmp", {}, ""},
      {"StageClear.bmp", {"--stage", "1"}, "5100 Shift+Escape\n5200 -\n"},
      {"Ending.bmp", {"--stage", "8"}, "5100 Shift+Escape\n5200 -\n"},
      {"GameOver.bmp", {"--stage-file", lose}, ""},
      {"select_font.bmp", {"--stage-file", lose}, ""},
  };
}

TEST(BadPictures, EndTheProgramWithAnErrorNamingTheFile) {
  for (Damage d : {Damage::Missing, Damage::Truncated, Damage::NotABitmap, Damage::Empty}) {
    std::string data = copyOfData("pictures");
    for (const PictureCase& c : pictureCases(data)) {
      std::string what = std::string(c.file) + " " + damageName(d);
      fs::copy_file(std::string(PIMBROOK_DATA_DIR) + "/bmp/" + c.file, data + "/bmp/" + c.file,
                    fs::copy_options::overwrite_existing);
      damage(data + "/bmp/" + c.file, d);
      ProgramRun run = runPictureCase(data, c);
      EXPECT_EQ(run.exitCode, 1) << what << "\n" << run.stderrText;
      EXPECT_NE(run.stderrText.find(c.file), std::string::npos) << what << "\n" << run.stderrText;
      EXPECT_EQ(run.stderrText.find("Sanitizer"), std::string::npos) << what << "\n" << run.stderrText;
      EXPECT_EQ(run.stderrText.find("runtime error"), std::string::npos) << what << "\n" << run.stderrText;
      fs::copy_file(std::string(PIMBROOK_DATA_DIR) + "/bmp/" + c.file, data + "/bmp/" + c.file,
                    fs::copy_options::overwrite_existing);
    }
  }
}

// The same runs with every picture whole reach the screens above without an error: the
// cases really do load the picture they name.
TEST(BadPictures, TheSameRunsWithWholePicturesEndCleanly) {
  std::string data = copyOfData("pictures-whole");
  for (const PictureCase& c : pictureCases(data)) {
    ProgramRun run = runPictureCase(data, c);
    EXPECT_EQ(run.exitCode, 0) << c.file << "\n" << run.stderrText;
  }
  // The losing stage does reach the continue menu, where select_font.bmp is loaded.
  ProgramRun lost = runProgram(data, {"--data", data, "--run-ms", "200000", "--stage-file", data + "/lose.dat"});
  EXPECT_NE(lost.dump.find("\"state\": \"ssContinue\""), std::string::npos) << lost.dump;
}

// Effects and music through the real mixer (SDL's dummy driver, no sound card): every sound
// file missing, empty or garbled plays nothing, throws nothing and the run goes on.
class BadSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    data = copyOfData("sounds");
  }
  void TearDown() override {
    stopAudio();
    unsetenv("SDL_AUDIODRIVER");
    setDataFolder(".");
    Application.setClock(TApplication::Clock::Virtual);
  }
  std::string data;
};

TEST_F(BadSounds, AreSilent) {
  std::vector<std::string> effects;
  for (const auto& e : fs::directory_iterator(data + "/wav")) effects.push_back(e.path().filename().string());
  ASSERT_FALSE(effects.empty());
  int i = 0;
  for (const std::string& name : effects) damage(data + "/wav/" + name, static_cast<Damage>(i++ % 4));
  damage(data + "/mid/bgm.mid", Damage::Truncated);
  std::string noise(3000, '\x7f');
  writeFile(data + "/wav/crush.wav", std::vector<unsigned char>(noise.begin(), noise.end()));
  setDataFolder(data);
  startAudio(AudioOptions{});
  for (int round = 0; round < 2; ++round)  // the second round meets the cache
    for (const std::string& name : effects) EXPECT_NO_THROW(playEffect((".\\wav\\" + name).c_str())) << name;
  stopEffects();

  TMediaPlayer player;
  player.fileName = ".\\mid\\bgm.mid";
  EXPECT_NO_THROW(player.open());
  player.notify = true;
  EXPECT_NO_THROW(player.play());
  EXPECT_NO_THROW(player.stop());
}

// A tune file that is not there at all is silent too: opening and playing it raise nothing,
// and the game says once on standard error that it plays without its music.
TEST_F(BadSounds, MissingTuneIsSilentAndSaidOnce) {
  fs::remove(data + "/mid/bgm.mid");
  setDataFolder(data);
  startAudio(AudioOptions{});
  TMediaPlayer missing;
  missing.fileName = ".\\mid\\bgm.mid";
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(missing.open());
  std::string said = testing::internal::GetCapturedStderr();
  if (musicBackend()) {
    EXPECT_NE(said.find("bgm.mid"), std::string::npos) << said;
  }
  missing.notify = true;
  EXPECT_NO_THROW(missing.play());
  EXPECT_NO_THROW(missing.stop());
}

// Headless, the game with every sound and the tune gone plays through a stage start and
// a cleared stage as usual: the effects are still logged, nothing else changes.
TEST(BadSoundsHeadless, GameRunsOnWithoutThem) {
  std::string data = copyOfData("no-sounds");
  fs::remove_all(data + "/wav");
  fs::remove_all(data + "/mid");
  std::string keys = "5100 Shift+Escape\n5200 -\n";
  writeFile(data + "/keys.txt", std::vector<unsigned char>(keys.begin(), keys.end()));
  ProgramRun run = runProgram(data, {"--data", data, "--stage", "1", "--keys", data + "/keys.txt", "--run-ms", "7000"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_NE(run.dump.find("\"state\": \"ssStageClear\""), std::string::npos) << run.dump;
}
}  // namespace
