#include "game/enemies/DummyDoll.h"

// A crash with the doll in the train counts it like the lightest enemy.
constexpr int DollPoints = 1;

DummyDoll::DummyDoll(TZelkImageList* imageList) : EnemyFamily(imageList) {
  code = {0, okDummyDoll};
  points = DollPoints;
  state = &DummyDoll::idle;
}

void DummyDoll::idle(TBitmap* target) {
  phase = 0;
  chip = facing * 4;
  drawStanding(target);
}
