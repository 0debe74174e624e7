// The player's states: one handler per tick, each drawing her once.
#include "game/actors/OfficeLady.h"
#include "game/graphics/ImageManager.h"
#include "platform/sound/Sound.h"
#include "game/world/World.h"

void OfficeLady::standing(TBitmap* target) {
  phase = 0;
  snapPixels();
  switch (theInput.effective()) {
    case icLeft:
      turnLeft(target);
      break;
    case icRight:
      turnRight(target);
      break;
    case icUp:
      stepForward(target);
      break;
    case icAction:
      if (blockerBehind() && frontIsPassable()) {
        charge = 1;
        state = &OfficeLady::charging;
      }
      drawStanding(target);
      break;
    default:
      chip = facing * 4;
      drawStanding(target);
      break;
  }
}

// Any key held builds power (up to 16 cells); letting go of every key kicks her off.
void OfficeLady::charging(TBitmap* target) {
  if (theInput.command != icNone) {
    if (charge < 16) charge += 1;
    chip = 48 + facing * 4 + (charge - 1) / 4;
    drawStanding(target);
    return;
  }
  if (blockerBehind() && frontIsPassable()) {
    advanceCell();
    blinkTicks = 0;
    charge -= 1;
    state = &OfficeLady::dashing;
    theActorList.flyer = this;
    dashing(target);
    return;
  }
  chip = facing * 4;
  drawStanding(target);
  state = &OfficeLady::standing;
}

// Twice walking speed, one cell per 4 ticks; while she is the flyer the train check runs on
// her instead of the contact check.
void OfficeLady::dashing(TBitmap* target) {
  phase += 1;
  if (phase == 1) {
    if (charge >= 1) {
      charge -= 1;
    } else {
      // Out of power: whatever she pushes flies on alone; she slides the last cell.
      detach();
      phase = 0;
      unlink();
      state = &OfficeLady::slowing;
      slowing(target);
      return;
    }
  }
  pixelX += 2 * PixelSteps[facing].dx;
  pixelY += 2 * PixelSteps[facing].dy;
  if (phase == 3) theItemMap.collectAt(this);
  if (ahead != nullptr) {
    ahead->tick(target);
    if (phase == 4) {
      phase = 0;
      if (ahead->detached) {
        // The actor in front has stopped against a wall.
        unlink();
        chip = facing * 4;
        drawStanding(target);
        state = &OfficeLady::standing;
        return;
      }
      advanceCell();
      chip = 16 + facing * 4;
    } else {
      chip = 16 + facing * 4 + phase;
    }
  } else if (phase == 4) {
    phase = 0;
    if (frontIsPassable()) {
      advanceCell();
      chip = 16 + facing * 4;
    } else {
      playEffect(".\\wav\\crush2.wav");
      theActorList.flyer = nullptr;
      unlink();
      chip = facing * 4;
      drawStanding(target);
      state = &OfficeLady::standing;
      return;
    }
  } else {
    chip = 16 + facing * 4 + phase;
  }
  drawMoving(target);
}

// The last cell of a dash at walking speed; what she runs into now is shoved (checkContacts).
void OfficeLady::slowing(TBitmap* target) {
  phase += 1;
  if (phase == 8) {
    phase = 0;
    state = &OfficeLady::standing;
  }
  if (phase == 4) theItemMap.collectAt(this);
  chip = phase == 1 ? facing * 4 + 1 : facing * 4 + phase / 2;
  pixelX += PixelSteps[facing].dx;
  pixelY += PixelSteps[facing].dy;
  drawMoving(target);
}

// Three ticks of the halfway pose, two of the new facing.
void OfficeLady::turning(TBitmap* target) {
  phase += 1;
  if (phase == 3) chip = facing * 4;
  if (phase == 4) state = &OfficeLady::standing;
  drawStanding(target);
}

void OfficeLady::walking(TBitmap* target) {
  phase += 1;
  pixelX += walkSteps[phase - 1][facing].dx;
  pixelY += walkSteps[phase - 1][facing].dy;
  if (phase == 4) theItemMap.collectAt(this);
  if (phase == 8) {
    state = &OfficeLady::standing;
    phase = 0;
    chip = facing * 4;
  } else if (phase % 2 == 0) {
    chip += 1;
  }
  drawMoving(target);
}

// Spins clockwise, alternating the halfway pose and the next standing pose every 2 ticks,
// until she has spun for 48 ticks and faces away from the viewer.
void OfficeLady::dying(TBitmap* target) {
  if (phase == 0) spinFacing = facing;
  phase += 1;
  if (phase % 2 == 0) {
    if (chip > 16) {
      spinFacing = turnedRight(spinFacing);
      chip = spinFacing * 4;
    } else {
      chip = 32 + spinFacing;
    }
  }
  drawChip(images, target, pixelX, pixelY, chip);
  if (phase >= 48 && spinFacing == 3) {
    chip = 36;
    phase = 0;
    state = &OfficeLady::defeated;
  }
}

// The collapse: chips 36..47, then 44..47 over and over; after 96 ticks the stage is lost.
void OfficeLady::defeated(TBitmap* target) {
  phase += 1;
  if (phase % 3 == 0) {
    chip += 1;
    if (chip >= 48) chip = 44;
  }
  drawChip(images, target, pixelX, pixelY, chip);
  if (phase > 96) theActorList.outcome = 2;
}
