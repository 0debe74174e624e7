#pragma once
#include "stagefile/StageData.h"
#include "game/actors/Actor.h"

// An enemy for the actor tests: it answers stun, takeHit, stepBack, crush and placeAt as the
// office workers do and rides trains (Pushed) and spins (Stunned) the same way, but never
// moves by itself: when it is not pushed or stunned it stands (Idle).
class TestEnemy : public Actor {
 public:
  using State = void (TestEnemy::*)(TBitmap*);
  static constexpr int StunTicks = 80;

  explicit TestEnemy(TZelkImageList* imageList);

  bool isBlocker() const override { return isStunned(); }
  bool loadFrom(const stage::ActorRecord& record) override;
  void stun() override { state = &TestEnemy::stunned; }
  int takeHit(Actor* flyer) override;
  void wait(TBitmap* target) override { idle(target); }
  void stepBack() override;
  void tick(TBitmap* target) override;
  bool isStunned() const override { return state == &TestEnemy::stunned; }
  void placeAt(int x, int y, Angle f) override;
  void crush() override;
  bool stepForward(TBitmap* target) override;
  void turnLeft(TBitmap* target) override;
  void turnRight(TBitmap* target) override;
  const char* stateName() const override;
  const char* kindName() const override { return "TestEnemy"; }

  void idle(TBitmap* target);
  void pushed(TBitmap* target);
  void stunned(TBitmap* target);

  State state = &TestEnemy::idle;
  int ticksRun = 0;  // how often tick really ran its state
};

// Installed with ZelkActorList::setEnemyFactory: a TestEnemy for every enemy kind.
Actor* makeTestEnemy(std::uint8_t kind, TZelkImageList* images);
