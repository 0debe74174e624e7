#pragma once
#include "game/enemies/EnemyFamily.h"
#include "game/world/Items.h"

// Wanders near its home cell and drops its one fire ball where corridors cross; the ball comes
// back when the player takes it or it burns out.
class GhostMan : public EnemyFamily<GhostMan>, public FireBallOwner {
 public:
  explicit GhostMan(TZelkImageList* imageList);
  const char* kindName() const override { return "GhostMan"; }
  void regainFireBall() override { hasFireBall = 1; }

  void thinking(TBitmap* target);
  void throwing(TBitmap* target);
  // A crossing between wall corners: two or more diagonal walls, three or more open sides.
  bool standsAtCrossing() const;

  // Family hooks
  static constexpr int StunTicks = 64;
  static constexpr int WalkTicks = 11;
  StepTable::Step walkStep(int i) const { return walkTable[i][facing]; }
  void advanceWalkFrame() {
    if (phase % 3 == 0) chip += 1;
  }
  // Holding the ball, every pose is the one 16 chips further on.
  int chipOffset() const { return 16 * hasFireBall; }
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
  std::int32_t hasFireBall = 1;
};
