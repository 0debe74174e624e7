#include "game/world/Items.h"
#include "game/world/World.h"
#include "game/actors/OfficeLady.h"

FireBall::FireBall(TZelkImageList* images_, int cellX_, int cellY_, FireBallOwner* owner_)
    : Item(images_, cellX_, cellY_), owner(owner_), expiryTick(TickCount + 200) {
  code = {0, okFireBall};
}

// Used up even while the player blinks: loseLife itself ignores the hit then.
bool FireBall::takenBy(OfficeLady* player) {
  player->loseLife(1);
  if (owner) owner->regainFireBall();
  return true;
}

bool FireBall::isExpired() {
  if (TickCount < expiryTick) return false;
  if (owner) owner->regainFireBall();
  return true;
}
