#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stagefile/StageData.h"
#include "game/actors/OfficeLady.h"
#include "game/enemies/EnemyFactory.h"
#include "platform/sound/Sound.h"
#include "support/StageBuilder.h"
#include "support/TestImages.h"
#include "game/world/Random.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"

// A fresh world with in-memory chip sheets and the real enemies; stages come from text maps.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    theImageManager = images.get();
    installEnemyFactory();
    effectLog().clear();
  }
  void TearDown() override {
    resetWorld();
    theImageManager = nullptr;
  }

  static StageLoad loadBytes(std::vector<std::uint8_t> bytes) {
    return loadStageBytes(std::move(bytes), theImageManager);
  }
  static StageLoad load(const StageBuilder& stage) { return loadBytes(stage.bytes()); }

  // Puts the player on a cell and lets the item map offer her what lies there.
  static void visit(int cellX, int cellY) {
    OfficeLady* p = theActorList.player;
    p->cellX = cellX;
    p->cellY = cellY;
    p->snapPixels();
    theItemMap.collectAt(p);
  }

  static std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (int i = 0; i < effectLog().count(); ++i) out.emplace_back(effectLog().at(i));
    return out;
  }

  std::unique_ptr<TZelkImageManager> images = makeTestImageManager();
};
