#include "editor/StagePicture.h"

#include <array>
#include <utility>

#include "editor/EditorLayout.h"
#include "game/graphics/ImageManager.h"
#include "game/graphics/KLoadBitmap.h"
#include "game/graphics/StatusBar.h"
#include "shell/FirstFrame.h"
#include "game/world/ActorList.h"
#include "game/world/ItemMap.h"
#include "game/world/StageLoader.h"
#include "game/world/StageMap.h"
#include "game/world/World.h"

namespace editor {
namespace {
constexpr int Width = 512, Height = 432;
constexpr TColor BelowStage = layout::Background;

bool knownGround(const stage::Code& c) {
  return (c.kind == stage::kFloor && c.variant < stage::kFloorVariants) ||
         (c.kind == stage::kObstacle && c.variant < stage::kObstacleVariants);
}
}  // namespace

std::vector<std::uint8_t> drawableBytes(const stage::StageData& s, std::vector<stage::ActorRecord>* leftOut) {
  stage::StageData d = s;
  for (stage::Code& c : d.floors)
    if (!knownGround(c)) c = {};  // an empty cell: drawn as a black hole
  bool shortcake = false, yunomi = false;
  std::array<bool, 3> tyaki{};
  for (stage::Code& c : d.items) {
    bool keep = true;
    switch (c.kind) {
      case stage::kPaper:
      case stage::kScoreItem: break;
      case stage::kShortcake: keep = !std::exchange(shortcake, true); break;
      case stage::kYunomi: keep = !std::exchange(yunomi, true); break;
      case stage::kTyaki: keep = c.variant < 3 && !std::exchange(tyaki[c.variant], true); break;
      default: keep = false;
    }
    if (!keep) c = {};
  }
  d.actors.clear();
  bool player = false;
  int enemies = 0;
  std::array<bool, stage::kCells> taken{};
  for (stage::ActorRecord a : s.actors) {
    if (!stage::actorKindName(a.kind) || a.x < 0 || a.y < 0 || a.x >= stage::kGrid || a.y >= stage::kGrid) continue;
    const bool second = std::exchange(taken[a.y * stage::kGrid + a.x], true) ||
                        (a.kind == stage::kPlayer ? std::exchange(player, true) : ++enemies > stage::kMaxEnemies);
    if (second) {
      if (leftOut) leftOut->push_back(a);  // a second player, a 17th enemy, a second on a cell
      continue;
    }
    a.variant = 0;
    a.facing = static_cast<std::int8_t>(a.facing & 3);
    d.actors.push_back(a);
  }
  return stage::toBytes(d);
}

StagePicture::StagePicture() : ground_(Width, Height), frame_(Width, Height) {
  KLoadBitmap first(".\\bmp\\ZelkChips1.bmp", CellWidth, CellHeight);
  KLoadBitmap second(".\\bmp\\ZelkChips2.bmp", CellWidth, CellHeight);
  images_ = std::make_unique<TZelkImageManager>(first, second);
  statusBar_ = std::make_unique<ZelkStatusBar>();
}

StagePicture::~StagePicture() {
  // The world's objects point into these image lists: let nothing outlive them.
  resetWorld();
  // Cleared only while it still points here, so a manager set by other code is left alone.
  if (theImageManager == images_.get()) theImageManager = nullptr;
}

void StagePicture::drawFirstFrame(const stage::StageData& stage) {
  resetWorld();  // the time at 0, as when a stage starts
  theImageManager = images_.get();
  // A stage without a player reads as broken to the game, but all the rest is loaded by then.
  loadStageBytes(drawableBytes(stage), images_.get());
  theItemMap.hideTeaSet();
  drawStageGround(ground_);
  ::drawFirstFrame(frame_, ground_, *statusBar_);
}

// As the first frame, without the status band that lies over the bottom row in play: the
// editor shows all sixteen rows.
void StagePicture::draw(const stage::StageData& stage) {
  drawFirstFrame(stage);
  std::vector<stage::ActorRecord> leftOut;
  drawableBytes(stage, &leftOut);
  ground_.canvas().brushColor = 0;  // a cell the game has no tile for shows black, as in play
  ground_.canvas().fillRect({0, 0, Width, Height});
  theStageMap.drawTiles(&ground_);
  frame_.canvas().copyRect({0, 0, Width, Height}, ground_.canvas(), {0, 0, Width, Height});
  frame_.canvas().brushColor = BelowStage;
  frame_.canvas().fillRect({0, layout::StageBottom, Width, Height});
  theActorList.drawAll(&frame_);
  // The actors the game would not load are drawn all the same, standing in their cells, so what
  // was placed shows (with the rule it breaks marked over it).
  for (const stage::ActorRecord& a : leftOut)
    drawChip(images_->listForKind(a.kind), &frame_, a.x * ChipWidth, a.y * ChipHeight / 2, (a.facing & 3) * 4);
  theItemMap.tick(&frame_);
  for (Item* t : theItemMap.tyaki) fadeIn(t);
  fadeIn(theItemMap.yunomi);
}

// Half the item, half what lies under it.
void StagePicture::fadeIn(Item* item) {
  // The pointer is null when the stage lacks that part.
  if (!item || !theItemMap.isHidden(item)) return;
  const TRect area{item->pixelX, item->pixelY, item->pixelX + ChipWidth, item->pixelY + ChipHeight};
  before_.setSize(ChipWidth, ChipHeight);
  // The background is saved before the item is drawn over it, since the mix needs both.
  before_.canvas().copyRect({0, 0, ChipWidth, ChipHeight}, frame_.canvas(), area);
  item->draw(&frame_);
  for (int y = area.top; y < area.bottom && y < Height; ++y)
    for (int x = area.left; x < area.right && x < Width; ++x) {
      Pixel drawn = frame_.pixelAt(x, y), under = before_.pixelAt(x - area.left, y - area.top);
      // Clearing each channel's lowest bit keeps the shift from spilling into the next channel.
      // Where the item left a pixel untouched, 0xFF becomes 0x7F + 0x7F = 0xFE, practically the
      // same colour.
      frame_.setPixel(x, y, ((drawn & 0xFEFEFE) >> 1) + ((under & 0xFEFEFE) >> 1));
    }
}

}  // namespace editor
