#pragma once
// The world's single instances, built at start-up in this order and destroyed in reverse.
#include <cstdint>

#include "ActorList.h"
#include "ActorMap.h"
#include "Input.h"
#include "ItemMap.h"
#include "StageMap.h"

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
