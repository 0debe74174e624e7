// The tune kept rendered between runs: a later start plays the kept samples without the
// synthesiser, and a kept file that is damaged in any way is rendered again and replaced.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sound/FluidTune.h"
#include "platform/sound/TuneCache.h"
#include "platform/sound/TuneSamples.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* Font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int Rate = 22050, Channels = 2;

// Two notes, then the end of the track.
std::string tuneFile(const fs::path& folder) {
  const std::vector<unsigned char> bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  //
                                            'M', 'T', 'r', 'k', 0, 0, 0, 20,                     //
                                            0x00, 0x90, 60, 100, 0x30, 0x80, 60, 64,             //
                                            0x00, 0x90, 64, 100, 0x30, 0x80, 64, 64, 0x00, 0xFF, 0x2F, 0x00};
  const fs::path path = folder / "two-notes.mid";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path.string();
}

// One note held for 20 s: longer than a first start keeps in memory while it renders.
std::string longTuneFile(const fs::path& folder) {
  const std::vector<unsigned char> bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  //
                                            'M', 'T', 'r', 'k', 0, 0, 0, 13,                     //
                                            0x00, 0x90, 60, 100, 0x9E, 0x00, 0x80, 60, 64,       // 3840 ticks: 20 s
                                            0x00, 0xFF, 0x2F, 0x00};
  const fs::path path = folder / "long-note.mid";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path.string();
}

struct Played {
  std::vector<std::int16_t> samples;
  std::int64_t endFrame = -1;
  bool fromCache = false;
  bool synthesiserLoaded = false;
};

// One start of the music: the renderer with the cache (or without, as a web page renders),
// read to the end.
Played play(const std::string& tune, bool cached = true) {
  FluidTune fluid;
  TuneSamples samples;
  bool prepared = false;
  if (cached) samples.keepRenderedIn([&] { return tunecache::fileFor(tune, {Font}, "", Rate, Channels); });
  samples.startRendering(fluid, Channels, Rate, [&] {
    prepared = true;
    return fluid.open(tune) && fluid.load({Font}, Rate) && fluid.start();
  });
  samples.waitUntilFinished();
  Played out;
  out.samples.resize(static_cast<std::size_t>(samples.framesRendered()) * Channels);
  samples.read(0, out.samples.data(), static_cast<int>(samples.framesRendered()));
  out.endFrame = samples.endFrame();
  out.fromCache = samples.fromCache();
  out.synthesiserLoaded = prepared;
  return out;
}
}  // namespace

TEST(TuneCache, ALaterStartPlaysTheKeptSamplesAndADamagedFileIsRenderedAgain) {
  if (access(Font, R_OK) != 0) GTEST_SKIP() << "timgm6mb-soundfont missing";
  const fs::path home = fs::temp_directory_path() / "tune-cache-test";
  fs::remove_all(home);
  fs::create_directories(home);
  ::setenv("XDG_CACHE_HOME", home.c_str(), 1);
  const std::string tune = tuneFile(home);
  const std::string kept = tunecache::fileFor(tune, {Font}, "", Rate, Channels);
  ASSERT_EQ(kept.rfind((home / "pimbrook" / "tune-").string(), 0), 0u) << kept;

  const Played first = play(tune);
  ASSERT_FALSE(first.fromCache);
  ASSERT_GT(first.samples.size(), 0u);
  ASSERT_TRUE(fs::exists(kept));
  EXPECT_EQ(fs::file_size(kept), 40 + first.samples.size() * 2 + 8) << "header, samples, check";

  struct Case { const char* name; std::function<void()> damage; bool fromCache; };
  const Case cases[] = {
      {"kept whole", [] {}, true},
      {"a sample changed", [&] { std::fstream f(kept, std::ios::in | std::ios::out | std::ios::binary); f.seekp(400); f.put('\x55'); }, false},
      {"cut short", [&] { fs::resize_file(kept, fs::file_size(kept) - 100); }, false},
      {"emptied", [&] { fs::resize_file(kept, 0); }, false},
      {"another tune's file under this name", [&] {
         std::fstream f(kept, std::ios::in | std::ios::out | std::ios::binary); f.seekp(8); f.put('\x01'); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage();
    const Played again = play(tune);
    EXPECT_EQ(again.fromCache, c.fromCache);
    EXPECT_EQ(again.synthesiserLoaded, !c.fromCache) << "a kept tune loads no soundfont";
    EXPECT_EQ(again.samples, first.samples) << "the same samples either way";
    EXPECT_EQ(again.endFrame, first.endFrame);
    EXPECT_TRUE(play(tune).fromCache) << "a damaged file is written anew";
  }
  // Another font (here: the same one under a second name, whose hash is taken once) keeps its own file
  // and the other goes.
  const fs::path other = home / "other.sf2";
  fs::create_symlink(Font, other);
  EXPECT_EQ(tunecache::fileFor(tune, {other.string()}, "", Rate, Channels), kept) << "keyed by the bytes, not the name";
  EXPECT_NE(tunecache::fileFor(tune, {Font}, "", Rate, 1), kept);
  ::unsetenv("XDG_CACHE_HOME");
  fs::remove_all(home);
}

// A first start keeps only the first seconds in memory while the synthesiser renders and takes
// the rest back from a temporary file afterwards: the samples are those rendered straight into
// memory, and so is the file kept for later starts.
TEST(TuneCache, AFirstStartsSamplesPastItsFirstSecondsComeBackWhole) {
  if (access(Font, R_OK) != 0) GTEST_SKIP() << "timgm6mb-soundfont missing";
  const fs::path home = fs::temp_directory_path() / "tune-cache-long-test";
  fs::remove_all(home);
  fs::create_directories(home);
  ::setenv("XDG_CACHE_HOME", home.c_str(), 1);
  const std::string tune = longTuneFile(home);
  const Played straight = play(tune, false);
  ASSERT_GT(straight.samples.size(), std::size_t{TuneSamples::InMemorySeconds + 4} * Rate * Channels)
      << "the tune outlasts the seconds kept in memory";
  const Played first = play(tune);
  ASSERT_FALSE(first.fromCache);
  EXPECT_EQ(first.samples, straight.samples);
  EXPECT_EQ(first.endFrame, straight.endFrame);
  const Played later = play(tune);
  ASSERT_TRUE(later.fromCache);
  EXPECT_EQ(later.samples, straight.samples);
  ::unsetenv("XDG_CACHE_HOME");
  fs::remove_all(home);
}

// The cache is disposable and lies where anyone who can write the folder may plant a link: a
// link under a cache file's name (the tune's or the fonts' memo) is replaced by the file, and
// what it pointed to stays as it was. (The player's kept files are written through links.)
TEST(TuneCache, APlantedLinkIsReplacedNeverFollowed) {
  if (access(Font, R_OK) != 0) GTEST_SKIP() << "timgm6mb-soundfont missing";
  const fs::path home = fs::temp_directory_path() / "tune-cache-link-test";
  fs::remove_all(home);
  fs::create_directories(home / "pimbrook");
  ::setenv("XDG_CACHE_HOME", home.c_str(), 1);
  const std::string tune = tuneFile(home);
  std::ofstream(home / "precious-fonts") << "the player's own words\n";
  fs::create_symlink(home / "precious-fonts", home / "pimbrook" / "fonts.txt");
  const std::string kept = tunecache::fileFor(tune, {Font}, "", Rate, Channels);
  std::ofstream(home / "precious-tune") << "the player's own tune\n";
  fs::create_symlink(home / "precious-tune", kept);

  EXPECT_FALSE(play(tune).fromCache);
  const std::pair<const char*, std::string> untouched[] = {{"precious-fonts", "the player's own words\n"},
                                                           {"precious-tune", "the player's own tune\n"}};
  for (const auto& [name, expected] : untouched) {
    std::ifstream in(home / name);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(text == expected) << name << " now holds " << text.size() << " bytes";
  }
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(home / "pimbrook" / "fonts.txt")));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kept)));
  EXPECT_TRUE(play(tune).fromCache);
  ::unsetenv("XDG_CACHE_HOME");
  fs::remove_all(home);
}
