#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/OfficeLady.h"
#include "game/enemies/EnemyFactory.h"
#include "platform/picture/Bitmap.h"
#include "platform/sound/Sound.h"
#include "support/StageBuilder.h"
#include "support/TestImages.h"
#include "game/world/Random.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"

// A tiny stage loaded through the real reader with the real enemy factory, a frame to draw
// into, and the random source under the test's control.
class EnemyStage : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    GameRandom::seed(20240601);
    GameRandom::script({});
    installEnemyFactory();
    images_ = makeTestImageManager();
    theImageManager = images_.get();
    effectLog().clear();
  }
  void TearDown() override {
    GameRandom::script({});
    resetWorld();
    theImageManager = nullptr;
  }

  void load(const StageBuilder& builder) {
    ASSERT_EQ(loadStageBytes(builder.bytes(), theImageManager), StageLoad::Ok);
  }
  void load(std::vector<std::string> rows) { load(StageBuilder(std::move(rows))); }

  // Whole play ticks of the actor pass.
  void playTicks(int n) {
    for (int i = 0; i < n; ++i) {
      ++TickCount;
      theActorList.tick(&frame);
    }
  }
  // One tick of one actor alone, so nothing else draws from the random source.
  void tickOnly(Actor* a, int n = 1) {
    for (int i = 0; i < n; ++i) {
      a->ticked = false;
      a->tick(&frame);
    }
  }

  template <class T>
  T* at(int x, int y) const {
    return dynamic_cast<T*>(theActorMap.at(x, y));
  }
  OfficeLady* player() const { return theActorList.player; }
  void script(std::vector<std::int32_t> draws) { GameRandom::script(std::move(draws)); }
  int drawsLeft() const { return GameRandom::scriptedLeft(); }
  int soundCount(const std::string& name) const {
    int n = 0;
    for (int i = 0; i < effectLog().count(); ++i) n += name == effectLog().at(i);
    return n;
  }

  TBitmap frame{512, 432};
  std::unique_ptr<TZelkImageManager> images_;
};
