#pragma once
#include "game/actors/Actor.h"
#include "platform/sound/Sound.h"
#include "game/world/Random.h"
#include "game/world/World.h"

// A fresh draw from the game's one random source, reduced to 0 .. n - 1.
inline int randomBelow(int n) { return GameRandom::next() % n; }

// What every enemy class shares: the Actor slots answered the same way, and the states
// Waiting, Turning, Walking, Pushed and Stunned. Each class derives from
// EnemyFamily<itself>, so its states are pointers to its own member functions and there is
// no common enemy base class; the per-class differences are small hooks and constants the
// class declares itself (a class that declares none gets the defaults below):
//
//   thinking(target)              its own decision state (required, except DummyDoll)
//   StunTicks                     length of a stun, a multiple of 8 (required)
//   WalkTicks, walkStep(i)        walk length and the pixel step of walking tick i + 1
//                                 (default: 8 ticks of PixelSteps)
//   advanceWalkFrame()            the walking picture of the current phase (default: the
//                                 next frame on every even phase)
//   finishWalk()                  the picture when the walk ends (default: standing)
//   chipOffset()                  added to every facing chip (GhostMan holding its ball)
//   beforeStep()                  just before a step starts (OfficeWorker's look cooldown)
//   afterPlaceAt(), afterStun(), afterLoad()
//   ownStateName()                names of the class's own states
template <class Derived>
class EnemyFamily : public Actor {
 public:
  using State = void (Derived::*)(TBitmap*);

  explicit EnemyFamily(TZelkImageList* imageList) : Actor(imageList) { hitBox = {4, 3, 27, 21}; }

  // --- Actor slots -------------------------------------------------------------------------
  bool isBlocker() const override { return isStunned(); }

  bool loadFrom(const stage::ActorRecord& record) override {
    leaveMap();  // not in the map yet; harmless
    if (!Actor::loadFrom(record)) return false;
    self().enterRest();
    enterMap();
    self().afterLoad();
    return true;
  }

  void stun() override { state = &EnemyFamily::stunned; }

  int takeHit(Actor* flyer) override {
    Actor::takeHit(flyer);
    if (!detached) {
      state = &EnemyFamily::pushed;
      return 0;
    }
    state = &EnemyFamily::stunned;
    return 1;
  }

  // Waiting: stand waitCounter + 1 ticks, then think.
  void wait(TBitmap* target) override {
    int old = waitCounter;
    waitCounter -= 1;
    if (old == 0) state = self().thinkingState();
    drawStanding(target);
  }

  void stepBack() override {
    Actor::stepBack();
    takeCell();
    state = &EnemyFamily::stunned;
  }

  void tick(TBitmap* target) override {
    if (ticked) return;
    (self().*state)(target);
    ticked = true;
  }

  bool isStunned() const override { return state == &EnemyFamily::stunned; }

  void placeAt(int x, int y, Angle f) override {
    state = self().thinkingState();
    Actor::placeAt(x, y, f);
    self().afterPlaceAt();
  }

  void crush() override {
    knockBack();
    state = &EnemyFamily::stunned;
    unlink();
  }

  bool stepForward(TBitmap* target) override {
    if (!frontIsOpen()) {
      drawStanding(target);
      return false;
    }
    self().beforeStep();
    chip = facing * 4 + self().chipOffset();
    // The enemy owns the next cell in the map while its picture is still in the old one.
    moveAheadInMap();
    state = &EnemyFamily::walking;
    walking(target);
    return true;
  }

  void turnLeft(TBitmap* target) override {
    facing = (facing + 3) % 4;
    state = &EnemyFamily::turning;
    turning(target);
  }

  void turnRight(TBitmap* target) override {
    facing = (facing + 1) % 4;
    state = &EnemyFamily::turning;
    turning(target);
  }

  const char* stateName() const override {
    if (state == &EnemyFamily::wait) return "Waiting";
    if (state == &EnemyFamily::walking) return "Walking";
    if (state == &EnemyFamily::turning) return "Turning";
    if (state == &EnemyFamily::pushed) return "Pushed";
    if (state == &EnemyFamily::stunned) return "Stunned";
    return self().ownStateName();
  }

  // --- Shared states -------------------------------------------------------------------------

  // The facing has already changed; the picture keeps the old one for two ticks.
  void turning(TBitmap* target) {
    phase += 1;
    if (phase == 3) chip = facing * 4 + self().chipOffset();
    if (phase == 4) state = self().thinkingState();
    drawStanding(target);
  }

  void walking(TBitmap* target) {
    phase += 1;
    StepTable::Step step = self().walkStep(phase - 1);
    pixelX += step.dx;
    pixelY += step.dy;
    if (phase == Derived::WalkTicks) {
      state = self().thinkingState();
      phase = 0;
      self().finishWalk();
    } else {
      self().advanceWalkFrame();
    }
    drawMoving(target);
  }

  // Riding in a moving train, out of the actor map, one cell per 4 ticks. The actor behind
  // ticks this one; this one ticks the actor ahead, so the train moves back to front.
  void pushed(TBitmap* target) {
    phase += 1;
    pixelX += 2 * PixelSteps[facing].dx;
    pixelY += 2 * PixelSteps[facing].dy;
    if (ahead != nullptr) {
      ahead->tick(target);
      if (phase == 4) {
        phase = 0;
        if (ahead->detached) {
          stopInTrain(target);
          return;
        }
        // In the middle of the train the tile is not looked at: the front does that.
        advanceCell();
      }
    } else if (phase >= 4) {
      phase = 0;
      if (frontIsPassable()) {
        advanceCell();
      } else {
        playEffect(".\\wav\\crush2.wav");
        theItemMap.addBonus(chainPoints());
        theActorList.flyer = nullptr;
        stopInTrain(target);
        return;
      }
    }
    // Drawn facing backwards, towards whatever pushes it.
    chip = ((facing + 2) % 4) * 4 + phase + self().chipOffset();
    drawMoving(target);
  }

  // Spins clockwise, a quarter turn every second tick; a stun of a multiple of 8 ticks ends
  // with the facing it began with.
  void stunned(TBitmap* target) {
    phase += 1;
    if (phase % 2 == 0) {
      facing = (facing + 1) % 4;
      chip = facing * 4 + self().chipOffset();
      if (phase >= Derived::StunTicks) {
        phase = 0;
        self().leaveStun();
      }
    }
    drawStanding(target);
  }

  State state = &EnemyFamily::wait;

 protected:
  // --- Default hooks (a class hides the ones it answers differently) ------------------------
  State thinkingState() const { return &Derived::thinking; }
  void enterRest() {
    waitCounter = randomBelow(8);
    state = &EnemyFamily::wait;
  }
  void leaveStun() {
    waitCounter = randomBelow(8);
    state = &EnemyFamily::wait;
    self().afterStun();
  }
  int chipOffset() const { return 0; }
  void beforeStep() {}
  static constexpr int WalkTicks = 8;
  StepTable::Step walkStep(int) const { return PixelSteps[facing]; }
  void advanceWalkFrame() {
    if (phase % 2 == 0) chip += 1;
  }
  void finishWalk() { chip = facing * 4 + self().chipOffset(); }
  void afterPlaceAt() {}
  void afterStun() {}
  void afterLoad() {}

  // Fills a class-level walk table on the first construction of the class.
  template <int N, class Fill>
  static void fillOnce(StepTable (&table)[N], Fill fill) {
    if (!table[0].isUnset()) return;
    for (int i = 0; i < N; ++i) table[i] = fill(i);
  }

 private:
  friend Derived;
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  void stopInTrain(TBitmap* target) {
    takeCell();
    chip = facing * 4 + self().chipOffset();
    drawStanding(target);
    state = &EnemyFamily::stunned;
    unlink();
  }
};
