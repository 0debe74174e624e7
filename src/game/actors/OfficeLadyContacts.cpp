// What touching the other actors does to her: shoves at the end of a dash, lost lives
// otherwise; and the papers she takes.
#include "game/actors/OfficeLady.h"
#include "platform/sound/Sound.h"
#include "game/world/Items.h"
#include "game/world/World.h"

bool OfficeLady::checkContacts() {
  if (blinkTicks != 0) {
    blinkTicks -= 1;
    return false;
  }
  // All four cells are read before anything is moved.
  GridPoint cells[4] = {cell(), cellInDirection(turnedRight(facing)), cellInDirection(turnedLeft(facing)),
                        cellInDirection(reversed(facing))};
  Actor* met[4];
  for (int i = 0; i < 4; ++i) met[i] = theActorMap.at(cells[i].x, cells[i].y);

  if (state == &OfficeLady::slowing) {
    bool shoved = false;
    for (Actor* a : met) {
      if (!overlaps(this, a)) continue;
      if (isAligned(this, a) && !shoved) {
        if (!a->shove(this, facing)) {
          // It did not give way: she goes back a cell and stands.
          GridPoint back = cellInDirection(reversed(facing));
          cellX = back.x;
          cellY = back.y;
          snapPixels();
          phase = 0;
          state = &OfficeLady::standing;
        }
        shoved = true;
      } else {
        playEffect(".\\wav\\crush.wav");
        a->crush();
      }
    }
    return false;
  }
  if (state == &OfficeLady::dying || state == &OfficeLady::defeated) return false;
  for (Actor* a : met) {
    if (overlaps(this, a)) return loseLife(1) == 0;
  }
  return false;
}

int OfficeLady::loseLife(int n) {
  if (blinkTicks > 0) return life;
  life -= n;
  if (life > 0) {
    playEffect(".\\wav\\OL_scream.wav");
    blinkTicks = 56;
  } else {
    playEffect(".\\wav\\gameover.wav");
    state = &OfficeLady::dying;
    phase = 0;
    life = 0;
  }
  return life;
}

// Papers are taken in the order of their numbers; the fourth clears the stage.
bool OfficeLady::takePaper(const Paper* paper, int value) {
  if (paper->code.variant != papers) return false;
  papers += 1;
  score += value;
  if (papers >= 4) theActorList.outcome = 1;
  return true;
}
