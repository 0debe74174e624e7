#include "TestEnemy.h"

#include "platform/sound/Sound.h"
#include "game/world/World.h"

TestEnemy::TestEnemy(TZelkImageList* imageList) : Actor(imageList) {
  code = {0, okOfficeWorker};
  hitBox = {4, 3, 27, 21};
  points = 2;
}

bool TestEnemy::loadFrom(const stage::ActorRecord& record) {
  leaveMap();
  if (!Actor::loadFrom(record)) return false;
  state = &TestEnemy::idle;
  enterMap();
  return true;
}

int TestEnemy::takeHit(Actor* flyer) {
  Actor::takeHit(flyer);
  if (!detached) {
    state = &TestEnemy::pushed;
    return 0;
  }
  state = &TestEnemy::stunned;
  return 1;
}

void TestEnemy::stepBack() {
  Actor::stepBack();
  enterMap();
  state = &TestEnemy::stunned;
}

void TestEnemy::tick(TBitmap* target) {
  if (ticked) return;
  ++ticksRun;
  (this->*state)(target);
  ticked = true;
}

void TestEnemy::placeAt(int x, int y, Angle f) {
  state = &TestEnemy::idle;
  Actor::placeAt(x, y, f);
}

void TestEnemy::crush() {
  knockBack();
  state = &TestEnemy::stunned;
  unlink();
}

bool TestEnemy::stepForward(TBitmap* target) {
  drawStanding(target);
  return false;
}

void TestEnemy::turnLeft(TBitmap* target) {
  facing = turnedLeft(facing);
  drawStanding(target);
}

void TestEnemy::turnRight(TBitmap* target) {
  facing = turnedRight(facing);
  drawStanding(target);
}

const char* TestEnemy::stateName() const {
  if (state == &TestEnemy::pushed) return "Pushed";
  if (state == &TestEnemy::stunned) return "Stunned";
  return "Idle";
}

void TestEnemy::idle(TBitmap* target) { drawStanding(target); }

// One cell per 4 ticks, out of the actor map, ticking the actor it pushes.
void TestEnemy::pushed(TBitmap* target) {
  phase += 1;
  pixelX += 2 * PixelSteps[facing].dx;
  pixelY += 2 * PixelSteps[facing].dy;
  if (ahead != nullptr) {
    ahead->tick(target);
    if (phase == 4) {
      phase = 0;
      if (ahead->detached) {
        enterMap();
        chip = facing * 4;
        drawStanding(target);
        state = &TestEnemy::stunned;
        unlink();
        return;
      }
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
      enterMap();
      chip = facing * 4;
      drawStanding(target);
      state = &TestEnemy::stunned;
      unlink();
      return;
    }
  }
  chip = ((facing + 2) % 4) * 4 + phase;
  drawMoving(target);
}

void TestEnemy::stunned(TBitmap* target) {
  phase += 1;
  if (phase % 2 == 0) {
    facing = (facing + 1) % 4;
    chip = facing * 4;
    if (phase >= StunTicks) {
      phase = 0;
      state = &TestEnemy::idle;
    }
  }
  drawStanding(target);
}

Actor* makeTestEnemy(std::uint8_t, TZelkImageList* images) { return new TestEnemy(images); }
