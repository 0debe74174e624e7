/*
 * Turns a stage-file kind into a newly allocated enemy and hands that function to the actor list
 * as its factory.
 */
#include "EnemyFactory.h"

#include "Boss.h"
#include "DummyDoll.h"
#include "GhostMan.h"
#include "LassBoss.h"
#include "MachoMan.h"
#include "OfficeWorker.h"
#include "Otubone.h"

// Nothing here keeps the pointer, so whoever calls this takes over the new object.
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
