// What the game keeps for the player between runs: where, and how the files are read and written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "program/HighScoreFile.h"
#include "program/SettingsFile.h"
#include "program/UserFiles.h"

namespace fs = std::filesystem;

namespace {
// Sets (or unsets, with nullopt) an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied before the variable changes. If there was none, old_ stays empty and
  // the destructor unsets the variable instead of leaving it blank.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Stream buffer iterators skip no whitespace, so line ends can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Whatever an earlier run left under this name is deleted first, so each test needs a name of its
// own.
fs::path freshFolder(const char* name) {
  fs::path folder = fs::temp_directory_path() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}
}  // namespace

TEST(UserFiles, FollowTheXdgBaseDirectoriesWithHomeAsTheFallback) {
  struct Case { std::optional<std::string> xdg; std::optional<std::string> home; const char* data; const char* config; };
  // An empty or relative XDG value counts as unset and falls back to HOME. With neither variable
  // set the path is empty, not a guess at some folder.
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/pimbrook/high-score", "/x/data/pimbrook/settings.conf"},
      {std::nullopt, "/home/p", "/home/p/.local/share/pimbrook/high-score", "/home/p/.config/pimbrook/settings.conf"},
      {"", "/home/p", "/home/p/.local/share/pimbrook/high-score", "/home/p/.config/pimbrook/settings.conf"},
      {"relative/dir", "/home/p", "/home/p/.local/share/pimbrook/high-score", "/home/p/.config/pimbrook/settings.conf"},
      {std::nullopt, std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    // All three variables are put back at the end of each round, so no case sees the values of the
    // one before.
    ScopedEnv data("XDG_DATA_HOME", c.xdg), config("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(userDataFile("high-score"), c.data);
    EXPECT_EQ(userConfigFile("settings.conf"), c.config);
  }
}

TEST(HighScoreFile, ReadsANumberAndNothingElse) {
  struct Case { const char* text; bool ok; std::int32_t score; };
  // Blanks and line ends around the digits are accepted, but a sign is not, even a plus.
  // 99999999999 is all digits yet refused, since a 32-bit score ends at 2147483647.
  const Case cases[] = {
      {"12345\n", true, 12345}, {"2000", true, 2000},      {"  700 \r\n", true, 700},
      {"0", true, 0},           {"", false, 0},            {"-5", false, 0},
      {"+5", false, 0},         {"12 34", false, 0},       {"12345x", false, 0},
      {"99999999999", false, 0}, {"\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int32_t score = -1;
    EXPECT_EQ(parseHighScore(c.text, score), c.ok);
    if (c.ok) {
      EXPECT_EQ(score, c.score);
    }
  }
}

TEST(HighScoreFile, MissingOrGarbledIsTheUsualScoreAndIsLeftUntilANewHighScore) {
  fs::path folder = freshFolder("pimbrook-high-score");
  // The folder "deeper" does not exist yet, so keep has to create it before it can write.
  fs::path path = folder / "deeper" / "high-score";
  HighScoreFile file(path.string());
  EXPECT_EQ(file.load(), HighScoreFile::Usual);
  EXPECT_FALSE(fs::exists(path)) << "reading never writes";
  file.keep(23450);  // makes the folder
  EXPECT_EQ(readAll(path), "23450\n");
  EXPECT_EQ(file.load(), 23450);

  // The unnamed stream closes at the end of the statement, so the text is on disk before load
  // reads it.
  std::ofstream(path) << "lots";
  testing::internal::CaptureStderr();
  EXPECT_EQ(file.load(), HighScoreFile::Usual);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(path.string()), std::string::npos) << said;
  // The first line break being the last character proves there is exactly one line.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "said in one line: " << said;
  EXPECT_EQ(readAll(path), "lots") << "a garbled file is kept as it is";

  fs::path asFolder = folder / "a-folder";
  fs::create_directories(asFolder);
  testing::internal::CaptureStderr();
  EXPECT_EQ(HighScoreFile(asFolder.string()).load(), HighScoreFile::Usual);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("folder"), std::string::npos);
  fs::remove_all(folder);
}

TEST(KeptSettings, ParseTheirLinesAndRefuseAnythingElse) {
  struct Case { const char* text; bool ok; int scale; bool fullscreen, sound, music; };
  // A scale of 0 is what an empty file gives, meaning none was set, but writing it out is refused,
  // as is 17. An unknown name, a value other than on or off, or a line without an equals sign
  // fails the parse too.
  const Case cases[] = {
      {"", true, 0, false, true, true},
      {"# mine\nscale = 3\nfullscreen = on\n", true, 3, true, true, true},
      {"sound=off\nmusic = off\r\n", true, 0, false, false, false},
      {"scale = 0\n", false, 0, false, true, true},
      {"scale = 17\n", false, 0, false, true, true},
      {"scale = 2x\n", false, 0, false, true, true},
      {"fullscreen = yes\n", false, 0, false, true, true},
      {"volume = 3\n", false, 0, false, true, true},
      {"scale 3\n", false, 0, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KeptSettings s;
    std::string error;
    ASSERT_EQ(s.parse(c.text, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find("line"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(s.scale, c.scale);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    EXPECT_EQ(s.sound, c.sound);
    EXPECT_EQ(s.music, c.music);
    // The settings are written out and parsed again; the same text the second time shows that
    // text() produces only lines parse() accepts.
    KeptSettings again;
    ASSERT_TRUE(again.parse(s.text(), error)) << error;
    EXPECT_EQ(again.text(), s.text());
  }
}

// The options' settings: loudness 0..10, the backdrop at start, pause on focus loss; a file
// written with the usual ones holds only the four lines it always did.
TEST(KeptSettings, TheOptionsSettingsReadBackAndStayOutWhenUsual) {
  struct Case { const char* text; bool ok; int soundVolume, musicVolume; bool backdrop, pause; };
  // Both ends of the loudness range are covered: 0 is a real setting and must not be taken for
  // unset, while 11 and -1 fall just outside.
  const Case cases[] = {
      {"", true, 10, 10, true, false},
      {"sound-volume = 0\nmusic-volume = 7\n", true, 0, 7, true, false},
      {"backdrop = off\npause-on-focus-loss = on\n", true, 10, 10, false, true},
      {"sound-volume = 11\n", false, 10, 10, true, false},
      {"music-volume = -1\n", false, 10, 10, true, false},
      {"backdrop = maybe\n", false, 10, 10, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KeptSettings s;
    std::string error;
    ASSERT_EQ(s.parse(c.text, error), c.ok) << error;
    if (!c.ok) {
      // rfind from position 0 can match only at the start, so the message must begin with the line
      // number, with no file name before it.
      EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << "the file is named once, by whoever reads it: " << error;
      continue;
    }
    EXPECT_EQ(s.soundVolume, c.soundVolume);
    EXPECT_EQ(s.musicVolume, c.musicVolume);
    EXPECT_EQ(s.backdrop, c.backdrop);
    EXPECT_EQ(s.pauseOnFocusLoss, c.pause);
    KeptSettings again;
    ASSERT_TRUE(again.parse(s.text(), error)) << error;
    EXPECT_EQ(again.text(), s.text());
  }
  // The scale is left out as well while it is 0, since parse would refuse that line on the next
  // load.
  EXPECT_EQ(KeptSettings{}.text(), "# Pimbrook's settings, written by the game when one changes\n"
                                   "fullscreen = off\nsound = on\nmusic = on\n");
}

TEST(KeptSettings, ABrokenFileGivesTheUsualSettingsAndKeepingWritesThemAll) {
  fs::path folder = freshFolder("pimbrook-settings");
  fs::path path = folder / "pimbrook" / "settings.conf";
  SettingsFile file(path.string());
  // No file exists yet, and loading gives the usual settings.
  EXPECT_EQ(file.load().text(), KeptSettings{}.text());
  KeptSettings mine;
  mine.scale = 2;
  mine.music = false;
  file.keep(mine);
  EXPECT_EQ(file.load().text(), mine.text());
  // The first line is good, but the bad second one discards it: load returns the usual settings
  // whole, not a scale of 2 with the rest filled in.
  std::ofstream(path) << "scale = 2\nscale = lots\n";
  testing::internal::CaptureStderr();
  EXPECT_EQ(file.load().text(), KeptSettings{}.text());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2"), std::string::npos);
  fs::remove_all(folder);
}
