#pragma once
// The world's single instances, built at start-up in this order and destroyed in reverse.
#include <cstdint>

#include "game/world/ActorList.h"
#include "game/world/ActorMap.h"
#include "game/world/Input.h"
#include "game/world/ItemMap.h"
#include "game/world/StageMap.h"

class TZelkImageManager;

extern InputState theInput;
extern std::int32_t TickCount;
extern ZelkStageMap theStageMap;
extern ZelkActorMap theActorMap;
extern ZelkItemMap theItemMap;
extern ZelkActorList theActorList;
extern TZelkImageManager* theImageManager;  // set by the main window; not owned here

// Empties every container and resets the counters, as at program start (tests use it).
void resetWorld();
