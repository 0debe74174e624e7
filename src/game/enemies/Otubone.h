#pragma once
#include "game/enemies/EnemyFamily.h"

// Hunts the player: spotting her in a three-cell-wide lane up to 8 cells ahead in any
// direction, it turns at once, winds up for 8 ticks and rushes until the next cell is blocked.
// It walks with the plain pace (PixelSteps, 8 ticks a cell).
class Otubone : public EnemyFamily<Otubone> {
 public:
  explicit Otubone(TZelkImageList* imageList);
  const char* kindName() const override { return "Otubone"; }

  void thinking(TBitmap* target);
  void windingUp(TBitmap* target);
  void rushing(TBitmap* target);
  bool laneHoldsPlayer(Angle dir) const;
  bool startWindUp(TBitmap* target);

  // Family hooks
  static constexpr int StunTicks = 64;
  const char* ownStateName() const;

  std::int32_t chargeCooldown = 0;
  std::int32_t wanderCount = 0;
};
