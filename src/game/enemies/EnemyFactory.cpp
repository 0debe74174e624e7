/*
 * Turns a kind code into a newly allocated enemy, and registers that function so the actor list
 * can create enemies through a pointer.
 */
#include "game/enemies/EnemyFactory.h"

#include "game/enemies/Boss.h"
#include "game/enemies/DummyDoll.h"
#include "game/enemies/GhostMan.h"
#include "game/enemies/LassBoss.h"
#include "game/enemies/MachoMan.h"
#include "game/enemies/OfficeWorker.h"
#include "game/enemies/Otubone.h"

// Nothing here keeps the pointer, so ownership passes to the caller, which must expect null for an
// unlisted kind.
Actor* createEnemy(std::uint8_t kind, TZelkImageList* images) {
  switch (kind) {
    case okGhostMan:
      return new GhostMan(images);
    case okBoss:
      return new Boss(images);
    case okMachoMan:
      return new MachoMan(images);
    case okOtubone:
      return new Otubone(images);
    case okOfficeWorker:
      return new OfficeWorker(images);
    case okLassBoss:
      return new LassBoss(images);
    case okDummyDoll:
      return new DummyDoll(images);
    default:
      return nullptr;
  }
}

void installEnemyFactory() { ZelkActorList::setEnemyFactory(&createEnemy); }
