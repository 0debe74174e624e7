#pragma once
#include "game/enemies/EnemyFamily.h"

// The plainest walker: keeps near its home cell, stops to look around at junctions and walks
// home along a route when it has strayed too far.
class OfficeWorker : public EnemyFamily<OfficeWorker> {
 public:
  explicit OfficeWorker(TZelkImageList* imageList);
  const char* kindName() const override { return "OfficeWorker"; }

  void thinking(TBitmap* target);
  void lookingAround(TBitmap* target);
  void decideAtJunction(TBitmap* target);

  // Family hooks
  static constexpr int StunTicks = 80;
  static constexpr int WalkTicks = 11;
  StepTable::Step walkStep(int i) const { return walkTable[i][facing]; }
  void advanceWalkFrame() {
    if (phase % 3 == 0) chip += 1;
  }
  void beforeStep() {
    if (lookCooldown > 0) lookCooldown -= 1;
  }
  void afterPlaceAt() { returningHome = false; }
  void afterStun() { returningHome = false; }
  void afterLoad() {
    homeCellX = cellX;
    homeCellY = cellY;
  }
  const char* ownStateName() const;

  static StepTable walkTable[11];

  std::int32_t homeCellX = 0;
  std::int32_t homeCellY = 0;
  bool returningHome = false;
  std::int32_t lookCooldown = 5;
};
