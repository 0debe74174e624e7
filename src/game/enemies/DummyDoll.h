#pragma once
#include "game/enemies/EnemyFamily.h"

// An enemy's body without its will: it never moves or turns by itself, but it is pushed,
// knocked aside, stunned and kicked off from like any enemy, and hurts on touch.
class DummyDoll : public EnemyFamily<DummyDoll> {
 public:
  explicit DummyDoll(TZelkImageList* imageList);
  const char* kindName() const override { return "DummyDoll"; }

  void wait(TBitmap*) override {}
  // Nothing asks a doll to walk or turn: none of its states consults the path finder.
  bool stepForward(TBitmap*) override { return false; }
  void turnLeft(TBitmap*) override {}
  void turnRight(TBitmap*) override {}

  void idle(TBitmap* target);

  // Family hooks: it rests in Idle where the others wait or think.
  static constexpr int StunTicks = 32;
  State thinkingState() const { return &DummyDoll::idle; }
  void enterRest() { state = &DummyDoll::idle; }
  void leaveStun() { state = &DummyDoll::idle; }
  const char* ownStateName() const { return state == &DummyDoll::idle ? "Idle" : "Unknown"; }
};
