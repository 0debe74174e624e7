#include "game/actors/Actor.h"

#include "game/graphics/ImageManager.h"
#include "game/world/World.h"
#include "stagefile/StageData.h"

Actor::Actor(TZelkImageList* imageList) : RootObject(imageList, 0, 0) {}

void Actor::draw(TBitmap* target) { drawChip(images, target, pixelX, pixelY, facing * 4); }

bool Actor::loadFrom(const stage::ActorRecord& record) {
  if (!RootObject::loadFrom(record)) return false;
  const int f = static_cast<std::uint8_t>(record.facing);
  if (f > 3) return false;
  facing = f;
  ticked = false;
  chip = facing * 4;
  return true;
}


// --- cells and the actor map ------------------------------------------------------------------

GridPoint Actor::cellInDirection(Angle dir) const {
  return {cellX + DirectionSteps[dir].dx, cellY + DirectionSteps[dir].dy};
}

GridPoint Actor::frontCell() const { return cellInDirection(facing); }

bool Actor::frontIsPassable() const {
  GridPoint f = frontCell();
  return theStageMap.isPassable(f.x, f.y);
}

bool Actor::frontIsOpen() const {
  GridPoint f = frontCell();
  return theStageMap.isPassable(f.x, f.y) && theActorMap.at(f.x, f.y) == nullptr;
}

void Actor::advanceCell() {
  GridPoint f = frontCell();
  cellX = f.x;
  cellY = f.y;
}

void Actor::moveAheadInMap() {
  leaveMap();
  advanceCell();
  enterMap();
}

void Actor::enterMap() {
  if (!isPlayer()) theActorMap.place(this);
}

void Actor::takeCell() {
  if (isPlayer()) return;
  Actor* occupant = theActorMap.at(cellX, cellY);
  if (occupant != nullptr && occupant != this) makeRoom(occupant);
  theActorMap.place(this);
}

// A train stopping where a stunned enemy stands (trains pass through stunned actors), or an
// enemy that stepped into a rider's cell while the rider was out of the map: taking the cell
// outright would leave the other actor in the list but in no cell, never run or met again.
// It is moved instead: to the cell behind it if that is free, else to the first free cell
// right, down, left or up, and stunned as if the train had knocked it aside. With no free cell
// around it stays, and the newcomer takes the map entry as before.
void Actor::makeRoom(Actor* occupant) {
  auto isFree = [](GridPoint p) { return theStageMap.isPassable(p.x, p.y) && theActorMap.at(p.x, p.y) == nullptr; };
  GridPoint behindIt = occupant->cellInDirection(reversed(occupant->facing));
  GridPoint choice = behindIt;
  bool found = isFree(behindIt);
  for (int k = 0; k < 4 && !found; ++k) {
    choice = occupant->cellInDirection(Angle(k));
    found = isFree(choice);
  }
  if (!found) return;
  occupant->placeAt(choice.x, choice.y, occupant->facing);
  occupant->stun();
}

void Actor::leaveMap() {
  if (!isPlayer()) theActorMap.remove(this);
}

void Actor::placeAt(int x, int y, Angle f) {
  leaveMap();
  cellX = x;
  cellY = y;
  takeCell();
  snapPixels();
  facing = f;
  chip = f * 4;
  phase = 0;
  unlink();
}

// --- train links ---------------------------------------------------------------------------

void Actor::unlink() {
  ahead = nullptr;
  behind = nullptr;
  detached = true;
}

// The rear actor drops out of the train; the one it pushed flies on as the new rear.
void Actor::detach() {
  theActorList.flyer = ahead;
  if (ahead != nullptr) {
    ahead->behind = nullptr;
    ahead = nullptr;
  }
  behind = nullptr;
  detached = true;
}

int Actor::chainPoints() const {
  int sum = 0;
  for (const Actor* a = this; a != nullptr; a = a->behind) sum += a->points;
  return sum;
}

// --- drawing -------------------------------------------------------------------------------
// The chip's lower half lies over the row below, which is nearer to the viewer: the tile and
// item there are painted again over it.

void Actor::drawStanding(TBitmap* target) {
  drawChip(images, target, pixelX, pixelY, chip);
  theStageMap.drawUpperHalfAt(cellX, cellY + 1, target);
  if (Item* item = theItemMap.itemAt(cellX, cellY + 1)) item->drawUpperHalf(target);
}

void Actor::drawMoving(TBitmap* target) {
  drawChip(images, target, pixelX, pixelY, chip);
  theStageMap.drawUpperHalfAt(cellX, cellY + 1, target);
  if (Item* item = theItemMap.itemAt(cellX, cellY + 1)) item->draw(target);
  if (facing == 3) {
    // Still coming up from the row below: the chip reaches two rows down.
    theStageMap.drawUpperHalfAt(cellX, cellY + 2, target);
    if (Item* item = theItemMap.itemAt(cellX, cellY + 2)) item->drawUpperHalf(target);
  } else if (facing == 0 || facing == 2) {
    // Straddling two columns: repair the row below the cell it is leaving too.
    int oldX = cellX - DirectionSteps[facing].dx;
    theStageMap.drawUpperHalfAt(oldX, cellY + 1, target);
    if (Item* item = theItemMap.itemAt(oldX, cellY + 1)) item->drawUpperHalf(target);
  }
}
