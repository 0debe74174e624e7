/*
 * Picks or builds the data folder the benchmarks load, then drives a headless main window over it
 * one tick at a time. The folder is settled once, on the first call to dataFolder(), and the stage
 * helpers and GameSession build on that choice. A session registers its own keys and data folder
 * with the game's shared state, and startStage() comes before the ticks being measured.
 */
#include "BenchData.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "BenchStages.h"
#include "game/actors/OfficeLady.h"
#include "game/enemies/EnemyFactory.h"
#include "platform/Application.h"
#include "platform/files/GamePath.h"
#include "platform/window/Window.h"
#include "shell/MainForm.h"
#include "support/TestImages.h"
#include "game/world/World.h"

#ifndef PIMBROOK_DATA_DIR
#define PIMBROOK_DATA_DIR "data"
#endif

namespace fs = std::filesystem;

namespace benchdata {
namespace {

// Two files stand for the whole set. The error_code overloads make an unreadable folder count as
// absent instead of throwing.
bool holdsGameData(const fs::path& folder) {
  std::error_code ec;
  return fs::exists(folder / "bmp" / "ZelkChips1.bmp", ec) && fs::exists(folder / "dat" / "ZelkMap01.dat", ec);
}

// Made on first use, removed when the program ends.
fs::path scratchFolder() {
  struct Folder {
    fs::path path;
    Folder() {
      char pattern[] = "/tmp/pimbrook-bench-XXXXXX";
      // mkdtemp fills in the pattern in place and returns null on failure; path then stays empty
      // and the destructor removes nothing.
      if (const char* made = mkdtemp(pattern)) path = made;
    }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) fs::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

// A picture of one colour with a magenta frame, so masked drawing has more than one run per
// row, as real chips have.
void writePicture(const fs::path& path, int width, int height, Pixel colour) {
  TBitmap pic(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // In each 32-pixel column, x 6 to 25 is coloured; in the top 8 of every 24 rows, x 14 to 17
      // is cut out too, leaving two runs of 8 pixels.
      bool hole = (x % 32) < 6 || (x % 32) >= 26 || ((x % 32) >= 14 && (x % 32) < 18 && (y % 24) < 8);
      pic.setPixel(x, y, hole ? 0xFF00FF : colour);
    }
  writeBmpFile(path.string(), pic);
}

fs::path makeStandIn() {
  fs::path root = scratchFolder() / "data";
  for (const char* sub : {"bmp", "wav", "mid", "dat"}) fs::create_directories(root / sub);
  writePicture(root / "bmp/ZelkChips1.bmp", 512, 768, 0x606060);
  writePicture(root / "bmp/ZelkChips2.bmp", 512, 672, 0x909090);
  for (const char* name : {"Title", "StageClear", "GameOver", "Ending"}) {
    TBitmap pic(512, 432);
    writeBmpFile((root / "bmp" / (std::string(name) + ".bmp")).string(), pic);
  }
  TBitmap menu(400, 72), spot(64, 64), heart(16, 16), digits(240, 27);
  writeBmpFile((root / "bmp/select_font.bmp").string(), menu);
  writeBmpFile((root / "bmp/spot.bmp").string(), spot);
  writePicture(root / "bmp/heart.bmp", 16, 16, 0xFF0000);
  writePicture(root / "bmp/TimeFont.bmp", 240, 27, 0xFFFFFF);
  // All eight stage files get the same open room, so any number loads, but the folder is marked as
  // not generated and busiestShippedStage() returns 0 for it.
  std::vector<std::uint8_t> stage = benchstages::bytesOf(benchstages::openRoom());
  for (int n = 1; n <= 8; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "ZelkMap%02d.dat", n);
    std::ofstream(root / "dat" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(stage.data()), static_cast<std::streamsize>(stage.size()));
  }
  return root;
}

}  // namespace

const DataFolder& dataFolder() {
  static const DataFolder folder = [] {
    // A non-empty variable wins without the holdsGameData() check and counts as generated.
    if (const char* env = std::getenv("PIMBROOK_BENCH_DATA"); env && *env) return DataFolder{env, true};
    if (holdsGameData(PIMBROOK_DATA_DIR)) return DataFolder{PIMBROOK_DATA_DIR, true};
    std::fprintf(stderr, "bench: no generated data in %s; using plain stand-in pictures\n", PIMBROOK_DATA_DIR);
    return DataFolder{makeStandIn().string(), false};
  }();
  return folder;
}

std::string shippedStagePath(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "ZelkMap%02d.dat", number);
  return (fs::path(dataFolder().path) / "dat" / name).string();
}

// Judges by file size, since only the character list varies: 1109 bytes give (1109 - 1024) / 5 =
// 17 characters. On a tie the lower stage number stays.
int busiestShippedStage(int* characters) {
  if (!dataFolder().generated) return 0;
  int best = 0;
  std::uintmax_t bestSize = 0;
  for (int n = 1; n <= 8; ++n) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(shippedStagePath(n), ec);
    if (!ec && size > bestSize) {
      best = n;
      bestSize = size;
    }
  }
  // 1024 bytes of floors and items, then 5 bytes per character, the player included.
  if (characters) *characters = best ? static_cast<int>((bestSize - 1024) / 5) : 0;
  return best;
}

std::string writeScratchStage(const std::string& name, const std::string& bytes) {
  fs::path path = scratchFolder() / (name + ".dat");
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

std::string writeScratchStage(const std::string& name, const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> bytes = benchstages::bytesOf(rows);
  return writeScratchStage(name, std::string(bytes.begin(), bytes.end()));
}

GameSession::GameSession(const std::string& stageFile, unsigned seed) {
  setDataFolder(dataFolder().path);
  Application.setClock(TApplication::Clock::Virtual);
  installEnemyFactory();
  window_.reset(openHeadlessWindow(512, 432));
  setCurrentKeys(&keys);
  FormSettings settings;
  settings.seed = seed;
  settings.stages = StageSource::firstFromFile(stageFile);
  form_ = std::make_unique<TMainForm>(window_.get(), settings);
}

GameSession::~GameSession() {
  // The form goes first because it was given a raw pointer to the window.
  form_.reset();
  setCurrentKeys(nullptr);
  window_.reset();
}

void GameSession::startStage(int number) {
  stage_ = number;
  keys.releaseAll();
  // The form's number is set one below the requested one before StartStage(), so stage 1 goes in
  // as 0.
  form_->StageNumber = number - 1;
  form_->StartStage();
  form_->StopMusic();
}

void GameSession::tick() { form_->Timer1.onTimer(); }

bool GameSession::playing() const {
  const OfficeLady* player = theActorList.player;
  return form_->State == ssIntro && !form_->closed() && player && player->life > 0 && theActorList.outcome == 0;
}

void scriptedPlayerKeys(ManualKeys& keys, long tick) {
  // A 64-tick round: walk two cells, turn, charge for a while against whatever is behind
  // her and let go, in a direction that changes every round.
  static constexpr Key turns[4] = {Key::Right, Key::Down, Key::Left, Key::Up};
  // Tick 81 is round 1, t 17: Up is pressed, the opposite of that round's Down. Z is held for t 24
  // to 43, and nothing from 44 to 63.
  long round = tick / 64, t = tick % 64;
  keys.releaseAll();
  if (t < 16)
    keys.set(turns[round % 4], true);
  else if (t < 20)
    keys.set(turns[(round + 2) % 4], true);
  else if (t >= 24 && t < 44)
    keys.set(Key::Z, true);
}

}  // namespace benchdata
