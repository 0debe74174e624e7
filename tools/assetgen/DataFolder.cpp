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
#include "StageCheck.h"
#include "StageText.h"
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
    ++count_;
  }
  int count() const { return count_; }

 private:
  std::string root_;
  int count_ = 0;
};

void buildStages(const std::string& assets, Writer& w) {
  for (int n = 1; n <= 8; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "stage%02d.txt", n);
    std::string path = assets + "/stages/" + name;
    stage::TextResult r = stage::parseText(readText(path));
    if (!r.ok) throw std::runtime_error(path + ": " + r.error);
    std::vector<stage::Problem> problems = stage::checkStage(r.stage);
    if (!problems.empty()) throw std::runtime_error(path + ": " + problems.front().describe());
    std::snprintf(name, sizeof name, "dat/ZelkMap%02d.dat", n);
    w.put(name, stage::toBytes(r.stage));
  }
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
  Image digits = timeFont(font);
  w.put("bmp/TimeFont.bmp", encodeBmp(digits));
  for (int size : {48, 128, 256}) w.put("icons/pimbrook-" + std::to_string(size) + ".png", encodePng(appIcon(sa, size), true));

  for (const Effect& e : readEffects(o.assets + "/sounds/effects.txt")) w.put("wav/" + e.file, encodeWav(render(e)));
  Song song = readSong(o.assets + "/music/bgm.txt");
  if (song.seconds() < 60.0) throw std::runtime_error("bgm.txt lasts only " + std::to_string(song.seconds()) + " s");
  w.put("mid/bgm.mid", encodeSmf(song));

  buildStages(o.assets, w);

  if (!o.reviewDir.empty()) {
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
  }
  return w.count();
}

}  // namespace art
