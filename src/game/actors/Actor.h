#pragma once
#include <cstdint>

#include "game/actors/Angle.h"
#include "game/actors/PathFinder.h"
#include "game/world/Geometry.h"
#include "game/world/RootObject.h"

struct HitBox {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Every character: a facing, a cell with a pixel position for the in-between frames, a hit
// box, a route finder, and the links of the moving train.
class Actor : public RootObject {
 public:
  explicit Actor(TZelkImageList* images);

  // RootObject
  bool isPassable() const override { return false; }
  void draw(TBitmap* target) override;
  bool loadFrom(const stage::ActorRecord& record) override;  // cell, then facing 0..3

  virtual void stun() = 0;
  virtual int takeHit(Actor* flyer);
  virtual void wait(TBitmap* target) = 0;
  virtual bool isTargetable() const { return true; }
  virtual void stepBack();
  virtual void tick(TBitmap* target) = 0;
  virtual bool isStunned() const { return false; }
  virtual void placeAt(int x, int y, Angle f);
  virtual bool shove(Actor* pusher, Angle dir);
  virtual void crush() = 0;
  virtual GridPoint knockBack();
  virtual bool stepForward(TBitmap* target) = 0;
  virtual void turnLeft(TBitmap* target) = 0;
  virtual void turnRight(TBitmap* target) = 0;
  virtual void drawStanding(TBitmap* target);
  virtual void drawMoving(TBitmap* target);
  // The name of the current state for the state dump ("Waiting", "Standing", ...).
  virtual const char* stateName() const = 0;
  // The class name for the state dump ("OfficeWorker", "OfficeLady", ...).
  virtual const char* kindName() const = 0;

  void unlink();
  void detach();
  GridPoint cell() const { return {cellX, cellY}; }
  GridPoint frontCell() const;
  GridPoint cellInDirection(Angle dir) const;
  bool frontIsPassable() const;
  bool frontIsOpen() const;
  void advanceCell();
  void moveAheadInMap();
  int chainPoints() const;
  bool isPlayer() const { return code.kind == okPlayer; }
  void enterMap();  // skipped for the player; the stage reader's way in
  // Enters the map during play: one already standing in the cell is pushed aside into a free
  // neighbouring cell and stunned, so no one drops out of the map. Skipped for the player.
  void takeCell();
  void leaveMap();  // skipped for the player

  Actor* ahead = nullptr;
  Actor* behind = nullptr;
  PathFinder pathFinder;
  Angle facing = 1;
  HitBox hitBox;
  std::int32_t phase = 0;
  std::int32_t waitCounter = 0;
  bool ticked = false;
  bool detached = true;
  std::int32_t chip = 0;
  std::int32_t points = 0;

 private:
  // Set while this actor's own knockBack runs, so two actors standing back to back cannot
  // knock each other back for ever.
  bool knockingBack_ = false;
  // Leaves the actor where it is, standing, when it cannot be knocked back.
  void holdGround();
  static void makeRoom(Actor* occupant);
};

bool overlaps(const Actor* a, const Actor* b);
bool isAligned(const Actor* a, const Actor* b);
int hitFront(Actor* flyer);
void checkTrain(Actor* rear);
