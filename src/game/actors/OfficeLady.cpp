#include "game/actors/OfficeLady.h"

#include "game/graphics/ImageManager.h"
#include "game/world/World.h"

// A walk starts fast and slows into the next cell; the eight steps add up to one cell.
OfficeLady::OfficeLady(TZelkImageList* imageList)
    : Actor(imageList),
      walkSteps{StepTable(4, 3), StepTable(6, 5), StepTable(5, 4), StepTable(4, 3),
                StepTable(4, 3), StepTable(4, 3), StepTable(3, 2), StepTable(2, 1)} {
  code = {0, okPlayer};
  hitBox = {6, 5, 24, 19};
  points = 0;
}

// The actors of the row behind her are drawn after her; their lower halves would cover her
// head, so her upper half is painted again over them.
void OfficeLady::drawUpperHalf(TBitmap* target) {
  bool behindHer = theActorMap.at(cellX - 1, cellY - 1) != nullptr ||
                   theActorMap.at(cellX, cellY - 1) != nullptr ||
                   theActorMap.at(cellX + 1, cellY - 1) != nullptr;
  if (behindHer && blinkTicks % 2 == 0) drawChipUpperHalf(images, target, pixelX, pixelY, chip);
}

bool OfficeLady::loadFrom(const stage::ActorRecord& record) {
  if (!Actor::loadFrom(record)) return false;
  waitCounter = 0;
  state = &OfficeLady::standing;
  return true;
}

void OfficeLady::stun() { state = &OfficeLady::standing; }

// Required of every actor; none of her states leads here.
void OfficeLady::wait(TBitmap* target) {
  int old = waitCounter;
  waitCounter -= 1;
  if (old == 0) state = &OfficeLady::standing;
  drawStanding(target);
}

bool OfficeLady::isTargetable() const {
  if (blinkTicks > 0) return false;
  return state != &OfficeLady::dying && state != &OfficeLady::defeated;
}

void OfficeLady::stepBack() {
  Actor::stepBack();
  state = &OfficeLady::standing;
}

void OfficeLady::tick(TBitmap* target) {
  if (ticked) return;
  (this->*state)(target);
  ticked = true;
}

// She is never in the actor map.
void OfficeLady::placeAt(int x, int y, Angle f) {
  phase = 0;
  state = &OfficeLady::standing;
  cellX = x;
  cellY = y;
  snapPixels();
  facing = f;
  chip = f * 4;
  unlink();
}

// Only the tile matters: she may walk into a cell where an actor stands.
bool OfficeLady::stepForward(TBitmap* target) {
  if (!frontIsPassable()) {
    drawStanding(target);
    return false;
  }
  advanceCell();
  state = &OfficeLady::walking;
  chip = facing * 4;
  walking(target);
  return true;
}

// Both turns show the halfway pose 32 + k between facing k and k + 1.
void OfficeLady::turnLeft(TBitmap* target) {
  facing = turnedLeft(facing);
  chip = 32 + facing;
  drawStanding(target);
  state = &OfficeLady::turning;
}

void OfficeLady::turnRight(TBitmap* target) {
  chip = 32 + facing;
  facing = turnedRight(facing);
  drawStanding(target);
  state = &OfficeLady::turning;
}

// Hidden on odd ticks of her protection: she blinks.
void OfficeLady::drawStanding(TBitmap* target) {
  if (blinkTicks % 2 != 0) return;
  Actor::drawStanding(target);
}

void OfficeLady::drawMoving(TBitmap* target) {
  if (blinkTicks % 2 != 0) return;
  Actor::drawMoving(target);
}

const char* OfficeLady::stateName() const {
  if (state == &OfficeLady::standing) return "Standing";
  if (state == &OfficeLady::charging) return "Charging";
  if (state == &OfficeLady::dashing) return "Dashing";
  if (state == &OfficeLady::slowing) return "Slowing";
  if (state == &OfficeLady::turning) return "Turning";
  if (state == &OfficeLady::walking) return "Walking";
  if (state == &OfficeLady::dying) return "Dying";
  if (state == &OfficeLady::defeated) return "Defeated";
  return "";
}

// An obstacle or a stunned enemy right behind her: something to kick off from.
bool OfficeLady::blockerBehind() const {
  GridPoint back = cellInDirection(reversed(facing));
  if (theStageMap.isBlocker(back.x, back.y)) return true;
  Actor* other = theActorMap.at(back.x, back.y);
  return other != nullptr && other->isBlocker();
}
