#include "game/world/ActorList.h"

#include "game/world/ActorMap.h"
#include "stagefile/StageData.h"
#include "game/world/World.h"
#include "game/actors/OfficeLady.h"
#include "game/graphics/ImageManager.h"

namespace {
EnemyFactory enemyFactory = nullptr;

bool isEnemyKind(std::uint8_t kind) {
  switch (kind) {
    case okGhostMan:
    case okBoss:
    case okMachoMan:
    case okOtubone:
    case okOfficeWorker:
    case okLassBoss:
    case okDummyDoll:
      return true;
    default:
      return false;
  }
}
}  // namespace

void ZelkActorList::setEnemyFactory(EnemyFactory factory) { enemyFactory = factory; }

void ZelkActorList::clear() {
  delete player;
  player = nullptr;
  for (int i = 0; i < count; ++i) {
    delete actors[i];
    actors[i] = nullptr;
  }
  count = 0;
  flyer = nullptr;
  outcome = 0;
}

// The player is made here; every other kind comes from the enemies layer's factory.
Actor* ZelkActorList::createActor(ObjectCode code, TZelkImageList* images) {
  if (code.kind == okPlayer) {
    if (player) return nullptr;
    player = new OfficeLady(images);
    return player;
  }
  if (count >= MaxActors || !isEnemyKind(code.kind) || !enemyFactory) return nullptr;
  Actor* actor = enemyFactory(code.kind, images);
  if (!actor) return nullptr;
  actors[count++] = actor;
  return actor;
}

// The actor records in file order; each actor takes its own cell and facing.
bool ZelkActorList::loadActors(const stage::StageData& stage, TZelkImageManager* imageManager) {
  clear();
  for (const stage::ActorRecord& record : stage.actors) {
    const ObjectCode code{record.variant, record.kind};
    TZelkImageList* images = imageManager ? imageManager->listForKind(code.kind) : nullptr;
    Actor* actor = createActor(code, images);
    if (!actor || !actor->loadFrom(record)) return false;
  }
  // Every play tick runs the player: a stage without one cannot be played.
  return player != nullptr;
}

// The run order is also the draw order: the train, the player, then the map from the top row.
void ZelkActorList::tick(TBitmap* target) {
  if (player) player->ticked = false;
  for (int i = 0; i < count; ++i)
    if (actors[i]) actors[i]->ticked = false;

  if (flyer) flyer->tick(target);
  if (player) player->tick(target);
  for (int y = 0; y < GridSize; ++y)
    for (int x = 0; x < GridSize; ++x)
      if (Actor* actor = theActorMap.at(x, y)) actor->tick(target);
  if (!player) return;
  player->drawUpperHalf(target);

  if (outcome != 0) return;
  if (flyer) checkTrain(flyer);
  if (player != flyer) player->checkContacts();
}

void ZelkActorList::drawAll(TBitmap* target) {
  if (player) player->drawStanding(target);
  for (int i = 0; i < count; ++i)
    if (actors[i]) actors[i]->drawStanding(target);
}
