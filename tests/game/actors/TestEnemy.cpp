/*
 * Gives the enemy its two points and counts ticks that begin with ticked still clear.
 */
#include "TestEnemy.h"

TestEnemy::TestEnemy(TZelkImageList* imageList) : DummyDoll(imageList) { points = 2; }

void TestEnemy::tick(TBitmap* target) {
  if (!ticked) ++ticksRun;
  DummyDoll::tick(target);
}

Actor* makeTestEnemy(std::uint8_t, TZelkImageList* images) { return new TestEnemy(images); }
