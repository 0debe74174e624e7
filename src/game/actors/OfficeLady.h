/*
 * Runs the player as a state machine: tick calls the handler state points to, once until ticked is
 * cleared, and handlers choose their successor. state starts null, so loadFrom or placeAt must set
 * it before the first tick.
 */
#pragma once
#include "game/actors/Actor.h"
#include "game/world/Geometry.h"

class Paper;

// The player.
class OfficeLady : public Actor {
 public:
  using State = void (OfficeLady::*)(TBitmap*);

  explicit OfficeLady(TZelkImageList* images);

  bool isPassable() const override { return true; }
  void drawUpperHalf(TBitmap* target) override;
  bool loadFrom(const stage::ActorRecord& record) override;
  void stun() override;
  void wait(TBitmap* target) override;
  bool isTargetable() const override;
  void stepBack() override;
  void tick(TBitmap* target) override;
  void placeAt(int x, int y, Angle f) override;
  void crush() override {}
  bool stepForward(TBitmap* target) override;
  void turnLeft(TBitmap* target) override;
  void turnRight(TBitmap* target) override;
  void drawStanding(TBitmap* target) override;
  void drawMoving(TBitmap* target) override;
  const char* stateName() const override;
  const char* kindName() const override { return "OfficeLady"; }

  // True only when this contact took her last life.
  bool checkContacts();
  int loseLife(int n);
  bool takePaper(const Paper* paper, int value);

  // States
  void standing(TBitmap* target);
  void charging(TBitmap* target);
  void dashing(TBitmap* target);
  void slowing(TBitmap* target);
  void turning(TBitmap* target);
  void walking(TBitmap* target);
  void dying(TBitmap* target);
  void defeated(TBitmap* target);

  bool isDashing() const { return state == &OfficeLady::dashing; }
  bool blockerBehind() const;

  StepTable walkSteps[8];
  std::int32_t life = 3;
  std::int32_t score = 0;
  std::int32_t papers = 0;
  // Cells of dash power, the final slide included: 3 gives the kick-off cell, one more at full
  // speed, then one slowing.
  std::int32_t charge = 0;
  // Set to 56 by a lost life and counted down by checkContacts, which ignores contacts until it is
  // 0.
  std::int32_t blinkTicks = 0;
  State state = nullptr;
  Angle spinFacing = 0;
};
