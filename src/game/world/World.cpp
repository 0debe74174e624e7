#include "game/world/World.h"

#include "game/world/Random.h"

// All in this one file, so they are built in this order and destroyed in reverse: the actor
// list goes first, the stage map last.
InputState theInput;
std::int32_t TickCount = 0;
ZelkStageMap theStageMap;
ZelkActorMap theActorMap;
ZelkItemMap theItemMap;
ZelkActorList theActorList;
TZelkImageManager* theImageManager = nullptr;

void resetWorld() {
  theActorList.clear();
  theItemMap.clear();
  theActorMap.clear();
  theStageMap.clear();
  TickCount = 0;
  theInput.reset();
  GameRandom::script({});
}
