// The Pictures folder as xdg-user-dirs names it, and where F12 pictures go.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/DataFolder.h"
#include "store/UserDirs.h"

// Checks the parsing of user-dirs text on its own, then the choice of the screenshot folder
// against real files. The parsing cases hand a string and a home path straight to userDirFromText,
// so they touch neither disk nor environment. The folder tests share a fixture that points HOME at
// a scratch folder, and each writes its user-dirs.dirs before asking screenshotFolder for a path.
// The answers show an order: the folder named there if it exists, then Pictures, then the data
// folder.
TEST(UserDirs, ReadsTheFolderAsTheShellWould) {
  struct Case {
    const char* text;
    // Empty when the text yields no usable folder.
    const char* expected;
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ana/Bilder"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Mes images/\"  \n",
       "/home/ana/Mes images"},
      {"XDG_PICTURES_DIR=\"/srv/pictures\"\n", "/srv/pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/say \\\"cheese\\\"\"\n", "/home/ana/say \"cheese\""},
      {"XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n", "/home/ana/New"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},          // switched off: the home folder itself
      {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},   // neither absolute nor under $HOME
      {"XDG_PICTURES_DIR=$HOME/Bilder\n", ""},        // not quoted
      {"XDG_PICTURES_DIRECTORY=\"$HOME/Bilder\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(userDirFromText(c.text, "XDG_PICTURES_DIR", "/home/ana"), c.expected) << c.text;
}

namespace {
// The environment belongs to the whole process, so each test must put back what it changed or
// later tests would see the scratch home.
class ScreenshotHome : public ::testing::Test {
 protected:
  void SetUp() override {
    home = std::filesystem::temp_directory_path() / "pimbrook-user-dirs";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "elsewhere-config");
    // Must run before the changes below. An unset variable is saved as nullopt, apart from one set
    // to an empty string, so TearDown can unset it again.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::filesystem::remove_all(home);
  }
  // Replaces any earlier file in that folder. A failed ASSERT here leaves only this helper; the
  // calling test goes on.
  void writeUserDirs(const std::filesystem::path& config, const std::string& text) {
    std::filesystem::create_directories(config);
    std::FILE* f = std::fopen((config / "user-dirs.dirs").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  std::filesystem::path home;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};
}  // namespace

// A localised Pictures folder wins over ~/Pictures; XDG_CONFIG_HOME says where the file is; a
// folder the file names but that does not exist is not made up.
TEST_F(ScreenshotHome, PicturesFolderOfUserDirsWhenItExists) {
  std::filesystem::create_directories(home / "Pictures");
  writeUserDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(screenshotFolder(), (home / "Pictures").string()) << "Bilder does not exist yet";
  std::filesystem::create_directories(home / "Bilder");
  EXPECT_EQ(screenshotFolder(), (home / "Bilder").string());

  // The file in .config still names Bilder, which now exists, so getting Fotos proves that
  // XDG_CONFIG_HOME decides which file is read.
  writeUserDirs(home / "elsewhere-config", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  std::filesystem::create_directories(home / "Fotos");
  setenv("XDG_CONFIG_HOME", (home / "elsewhere-config").c_str(), 1);
  EXPECT_EQ(screenshotFolder(), (home / "Fotos").string());
}

TEST_F(ScreenshotHome, DataFolderWhenNoPicturesFolderIsThere) {
  writeUserDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/\"\n");
  EXPECT_EQ(screenshotFolder(), (home / ".local/share/pimbrook/screenshots").string());
  // Nothing in the test makes this folder: the call above created it.
  EXPECT_TRUE(std::filesystem::is_directory(home / ".local/share/pimbrook/screenshots"));
}
