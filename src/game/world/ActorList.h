#pragma once
#include <cstdint>

#include "game/world/RootObject.h"

class Actor;
class OfficeLady;
class TZelkImageManager;

// Builds the actor of an enemy kind; null for a kind it does not know. The enemies layer
// installs the real one; tests may install their own.
using EnemyFactory = Actor* (*)(std::uint8_t kind, TZelkImageList* images);

// Owns the stage's characters: the player and up to 16 others; holds the moving train and
// the stage outcome.
class ZelkActorList {
 public:
  static constexpr int MaxActors = 16;

  ZelkActorList() = default;
  ~ZelkActorList() { clear(); }
  ZelkActorList(const ZelkActorList&) = delete;
  ZelkActorList& operator=(const ZelkActorList&) = delete;

  void clear();
  Actor* createActor(ObjectCode code, TZelkImageList* images);
  // Reads the actor section to the end of the file. A file without a player is a read error.
  bool loadActors(const stage::StageData& stage, TZelkImageManager* imageManager);
  void tick(TBitmap* target);
  void drawAll(TBitmap* target);

  static void setEnemyFactory(EnemyFactory factory);

  std::uint8_t outcome = 0;  // 0 playing, 1 cleared, 2 lost
  OfficeLady* player = nullptr;
  Actor* actors[MaxActors] = {};
  std::int32_t count = 0;
  Actor* flyer = nullptr;  // the rear actor of the train moving now; not owned
};
