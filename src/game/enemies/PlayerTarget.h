#pragma once
#include "game/actors/OfficeLady.h"
#include "game/world/World.h"

// The player as the enemies aim at her: null before a stage holds one, so every enemy asks
// through here instead of reading the actor list itself.
inline OfficeLady* targetPlayer() { return theActorList.player; }
inline bool playerIsTargetable() {
  const OfficeLady* p = targetPlayer();
  return p != nullptr && p->isTargetable();
}
