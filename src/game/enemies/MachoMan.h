#pragma once
#include "game/enemies/EnemyFamily.h"

// The slow, heavy one: raises a guard when the player is close in line or dashes, and a
// guarding MachoMan stops trains dead and cannot be shoved.
class MachoMan : public EnemyFamily<MachoMan> {
 public:
  explicit MachoMan(TZelkImageList* imageList);
  const char* kindName() const override { return "MachoMan"; }

  // The player may kick off from his raised guard too.
  bool isBlocker() const override { return isStunned() || isGuarding(); }
  int takeHit(Actor* flyer) override;
  bool shove(Actor* pusher, Angle dir) override;

  void thinking(TBitmap* target);
  void bracing(TBitmap* target);
  void guarding(TBitmap* target);
  bool isGuarding() const { return state == &MachoMan::guarding; }

  // Family hooks
  static constexpr int StunTicks = 56;
  static constexpr int WalkTicks = 13;
  StepTable::Step walkStep(int i) const { return walkTable[i][facing]; }
  void advanceWalkFrame() {
    if (phase == 11)
      chip = facing * 4;
    else if (phase % 3 == 2)
      chip += 1;
  }
  void finishWalk() {}  // already standing since tick 11
  void afterStun() { pathFinder.routeLength = 0; }
  const char* ownStateName() const;

  static StepTable walkTable[13];
};
