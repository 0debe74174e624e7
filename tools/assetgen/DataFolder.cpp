/*
 * Builds the game's data folder from the text sources under the assets folder. The chip lists are
 * drawn once and then shared by the sheets, the contact sheet and the stage previews. Each result
 * is encoded in memory and handed to a writer that saves it under one root and counts it. Errors
 * arrive as exceptions that nothing here catches, so a bad source ends the run and leaves the
 * files written before it on disk.
 */
#include "DataFolder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "BmpWriter.h"
#include "ChipSheets.h"
#include "Music.h"
#include "PixelFont.h"
#include "PngWriter.h"
#include "Screens.h"
#include "stagefile/StageCheck.h"
#include "stagefile/StageText.h"
#include "Synth.h"
#include "TextFile.h"

namespace art {
namespace {

namespace fs = std::filesystem;

class Writer {
 public:
  explicit Writer(std::string root) : root_(std::move(root)) {}
  void put(const std::string& relative, const Bytes& bytes) {
    saveBytes(root_ + "/" + relative, bytes);
    // Counted only once saveBytes has returned; it throws on failure, so a failed file is not
    // included.
    ++count_;
  }
  int count() const { return count_; }

 private:
  std::string root_;
  int count_ = 0;
};

// Maps a stage code's kind to its image list, or -1 for kinds the preview leaves out. Lists 1 and
// 2 are not returned because they hold the tiles, which are drawn separately.
int listOfKind(std::uint8_t kind) {
  switch (kind) {
    case stage::kPlayer: return 0;
    case stage::kBoss: return 3;
    case stage::kDummyDoll: return 4;
    case stage::kPaper: return 5;
    case stage::kScoreItem: return 6;
    case stage::kGhostMan: return 7;
    case stage::kMachoMan: return 8;
    case stage::kOtubone: return 9;
    case stage::kShortcake: return 10;
    case stage::kTyaki: return 11;
    case stage::kYunomi: return 12;
    case stage::kOfficeWorker: return 13;
    case stage::kLassBoss: return 15;
    default: return -1;
  }
}

// The stage as the first frame of play shows it, for reviewing a layout by eye. Hidden items are
// drawn too, so every piece of the tea set can be seen.
Image stagePreview(const std::vector<ChipList>& lists, const stage::StageData& s) {
  Image img(512, 432, 0x000000);
  // Indexes by position, unchecked, so the vector must hold the lists in order of their numbers.
  auto chip = [&](int list, int n) -> const Image& { return lists[static_cast<std::size_t>(list)].chips[static_cast<std::size_t>(n)]; };
  auto tile = [&](int x, int y) -> const Image& {
    const stage::Code& c = s.floorAt(x, y);
    return chip(c.kind == stage::kFloor ? 1 : 2, c.variant);
  };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) img.blit(tile(x, y), x * 32, y * 24);
  // Works from the back row to the front, items before actors, so nearer things cover farther
  // ones.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const stage::Code& it = s.itemAt(x, y);
      int l = listOfKind(it.kind);
      // Lists 5 and 12 always show chip 0. The others step four chips per variant, capped at 3:
      // variant 2 gives chip 8, variant 7 gives chip 12.
      if (l >= 0) img.blit(chip(l, l == 5 || l == 12 ? 0 : std::min<int>(it.variant, 3) * 4), x * 32, y * 24);
    }
    for (const stage::ActorRecord& a : s.actors)
      if (a.y == y && listOfKind(a.kind) >= 0) img.blit(chip(listOfKind(a.kind), a.facing * 4), a.x * 32, a.y * 24);
    // Chips are 48 high but rows only 24 apart, so a figure in row 3 spans 72 to 119 and reaches
    // into row 4, which starts at 96. Redrawing the upper half of row 4's tiles puts them in front
    // of it.
    if (y + 1 < 16)
      for (int x = 0; x < 16; ++x) img.blit(tile(x, y + 1).crop(0, 0, 32, 24), x * 32, (y + 1) * 24);
  }
  // Drawn last, since the bottom row's chips reach down to 408 and would otherwise cover the
  // strip's top 20 lines.
  img.rect(0, 388, 512, 44, 0x0C3F63);
  return img;
}

std::vector<stage::StageData> buildStages(const std::string& assets, Writer& w) {
  std::vector<stage::StageData> out;
  for (int n = 1; n <= 8; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "stage%02d.txt", n);
    std::string path = assets + "/stages/" + name;
    stage::TextResult r = stage::parseText(readText(path));
    if (!r.ok) throw std::runtime_error(path + ": " + r.error);
    // A stage must both parse and pass the check before it is written; only the first problem is
    // reported.
    std::vector<stage::Problem> problems = stage::checkStage(r.stage);
    if (!problems.empty()) throw std::runtime_error(path + ": " + problems.front().describe());
    std::snprintf(name, sizeof name, "dat/ZelkMap%02d.dat", n);
    w.put(name, stage::toBytes(r.stage));
    out.push_back(r.stage);
  }
  return out;
}

}  // namespace

int buildDataFolder(const BuildOptions& o) {
  Writer w(o.out);
  PixelFont font = PixelFont::load(o.assets + "/art/font.txt");
  std::vector<ChipList> lists = buildChipLists(o.assets + "/art/cast.txt");
  Image sheet1 = composeSheet(lists, 1), sheet2 = composeSheet(lists, 2);
  w.put("bmp/ZelkChips1.bmp", encodeBmp(sheet1));
  w.put("bmp/ZelkChips2.bmp", encodeBmp(sheet2));

  ScreenArt sa{lists, font};
  Image title = titleScreen(sa), clear = stageClearScreen(sa), over = gameOverScreen(sa), ending = endingScreen(sa);
  w.put("bmp/Title.bmp", encodeBmp(title));
  w.put("bmp/StageClear.bmp", encodeBmp(clear));
  w.put("bmp/GameOver.bmp", encodeBmp(over));
  w.put("bmp/Ending.bmp", encodeBmp(ending));
  Image menu = selectFont(font);
  w.put("bmp/select_font.bmp", encodeBmp(menu));
  w.put("bmp/spot.bmp", encodeBmp(spotLight()));
  w.put("bmp/heart.bmp", encodeBmp(heart()));
  // The window icon the program builds into itself (a bitmap SDL reads; magenta is transparent).
  w.put("icons/pimbrook-48.bmp", encodeBmp(appIcon(sa, 48)));
  Image digits = timeFont(font);
  w.put("bmp/TimeFont.bmp", encodeBmp(digits));
  for (int size : {48, 128, 256}) w.put("icons/pimbrook-" + std::to_string(size) + ".png", encodePng(appIcon(sa, size), true));

  for (const Effect& e : readEffects(o.assets + "/sounds/effects.txt")) w.put("wav/" + e.file, encodeWav(render(e)));
  Song song = readSong(o.assets + "/music/bgm.txt");
  // Exactly 60 seconds passes; anything shorter stops the run before the song and the stages are
  // written.
  if (song.seconds() < 60.0) throw std::runtime_error("bgm.txt lasts only " + std::to_string(song.seconds()) + " s");
  w.put("mid/bgm.mid", encodeSmf(song));

  std::vector<stage::StageData> stages = buildStages(o.assets, w);

  if (!o.reviewDir.empty()) {
    // A separate writer, so review pictures stay out of the returned count.
    Writer r(o.reviewDir);
    r.put("contact-sheet.png", encodePng(contactSheet(lists, font)));
    r.put("ZelkChips1.png", encodePng(sheet1));
    r.put("ZelkChips2.png", encodePng(sheet2));
    r.put("Title.png", encodePng(title));
    r.put("StageClear.png", encodePng(clear));
    r.put("GameOver.png", encodePng(over));
    r.put("Ending.png", encodePng(ending));
    r.put("select_font.png", encodePng(menu));
    r.put("TimeFont.png", encodePng(digits));
    for (std::size_t i = 0; i < stages.size(); ++i)
      r.put("stage0" + std::to_string(i + 1) + ".png", encodePng(stagePreview(lists, stages[i])));
  }
  // 23 fixed files plus one for each sound effect.
  return w.count();
}

}  // namespace art
