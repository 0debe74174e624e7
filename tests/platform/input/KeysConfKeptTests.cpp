// keys.conf kept as settings.conf is: a file the reader refused is never written over, a
// rebind changes only its own line, and a new file holds every key of play.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/input/KeyMap.h"

namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// XDG_CONFIG_HOME on a fresh folder for one test.
class KeysConfKept : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() / ("keys-kept-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(home);
    fs::create_directories(home / "pimbrook");
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved = old;
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  }
  void TearDown() override {
    if (saved.empty()) ::unsetenv("XDG_CONFIG_HOME");
    else ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    fs::remove_all(home);
  }
  fs::path file() const { return home / "pimbrook" / "keys.conf"; }
  // Reads the file as a run starts, then rebinds Z to W as the options screen does.
  std::string rebindZ() const {
    testing::internal::CaptureStderr();
    KeyMap map = loadUserKeyMap();
    map.codes[static_cast<size_t>(Key::Z)] = {SDL_SCANCODE_W, 0, 0, 0};
    keepUserKeyMap(map);
    map.codes[static_cast<size_t>(Key::X)] = {SDL_SCANCODE_C, 0, 0, 0};
    keepUserKeyMap(map);
    return testing::internal::GetCapturedStderr();
  }
  fs::path home;
  std::string saved;
};
}  // namespace

TEST_F(KeysConfKept, AFileTheReaderRefusedIsNeverWrittenOver) {
  struct Case { const char* name; std::function<void(const fs::path&)> make; };
  const Case cases[] = {
      {"larger than 64 KB", [](const fs::path& p) { std::ofstream(p) << "Z = A\n" << std::string(72 * 1024, '#'); }},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"a link loop", [](const fs::path& p) { fs::create_symlink(p.filename().string() + ".other", p);
                                              fs::create_symlink(p.filename(), p.string() + ".other"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file());
    fs::remove(file().string() + ".other");
    c.make(file());
    std::error_code ec;
    const auto before = fs::is_regular_file(file(), ec) ? readAll(file()) : std::string();
    const std::string said = rebindZ();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << "once read, once left as it is: " << said;
    EXPECT_NE(said.find("left as it is"), std::string::npos) << said;
    if (fs::is_symlink(file(), ec)) EXPECT_EQ(fs::read_symlink(file()), file().filename().string() + ".other");
    else if (fs::is_directory(file(), ec)) EXPECT_TRUE(fs::is_directory(file() / "inside"));
    else EXPECT_EQ(readAll(file()), before);
  }
}

// Lines the writer never writes (the screens' keys, a later version's names) and the player's
// comments stay; only the rebound keys' lines change, or are added at the end.
TEST_F(KeysConfKept, ARebindChangesOnlyItsOwnLines) {
  std::ofstream(file()) << "# mine\nReturn = Space\nGamepadA = A\nZ = Z, Q\nLeft = A\n";
  const std::string said = rebindZ();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "only the line the reader skips: " << said;
  EXPECT_NE(said.find("GamepadA"), std::string::npos) << said;
  EXPECT_EQ(readAll(file()), "# mine\nReturn = Space\nGamepadA = A\nZ = W\nLeft = A\nX = C\n");
}

TEST_F(KeysConfKept, ANewFileHoldsEveryKeyOfPlay) {
  EXPECT_EQ(rebindZ(), "");
  EXPECT_EQ(readAll(file()),
            "# Pimbrook's keys, written by the game's options (Tab on the title)\n"
            "Escape = Escape\nF9 = F9\nZ = W\nSpace = Space\nLeft = Left\nRight = Right\nUp = Up\nX = C\n"
            "Down = Down\nShift = Left Shift, Right Shift\nP = P, Pause\n");
}

TEST_F(KeysConfKept, AZeroedFileIsKeptBesideAndReplaced) {
  std::ofstream(file(), std::ios::binary) << std::string(300, '\0');
  const std::string said = rebindZ();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(readAll(file().string() + ".damaged"), std::string(300, '\0'));
  EXPECT_NE(readAll(file()).find("\nZ = W\n"), std::string::npos) << readAll(file());
}

// An action the options took the last key from stays keyless across a restart: its line reads
// "none", and the next start reads it so (no usual key given back, no key pressing two).
TEST_F(KeysConfKept, AnActionLeftWithNoKeyStaysSoAfterARestart) {
  std::ofstream(file()) << "Left = Q\n";
  testing::internal::CaptureStderr();
  KeyMap map = loadUserKeyMap();
  map.codes[static_cast<size_t>(Key::Left)] = {SDL_SCANCODE_Z, 0, 0, 0};  // Dash's Z taken for Turn left
  map.codes[static_cast<size_t>(Key::Z)] = {};
  keepUserKeyMap(map);
  EXPECT_EQ(readAll(file()), "Left = Z\nZ = none\n");
  const KeyMap next = loadUserKeyMap();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing to say at the next start";
  EXPECT_EQ(next.codes[static_cast<size_t>(Key::Z)], (std::array<int, KeyMap::PerKey>{}));
  EXPECT_TRUE(next.holds(Key::Left, SDL_SCANCODE_Z));
}
