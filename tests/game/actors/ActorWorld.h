#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "TestEnemy.h"
#include "stagefile/StageData.h"
#include "game/actors/OfficeLady.h"
#include "platform/input/Keys.h"
#include "platform/picture/Bitmap.h"
#include "platform/sound/Sound.h"
#include "support/StageBuilder.h"
#include "support/TestImages.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"

// A tiny stage loaded through the real reader, with test enemies, and play ticks driven as
// the play timer drives them: count, item pass, keyboard poll, actor pass.
class ActorWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    images_ = makeTestImageManager();
    theImageManager = images_.get();
    ZelkActorList::setEnemyFactory(&makeTestEnemy);
    effectLog().clear();
  }
  void TearDown() override {
    resetWorld();
    theImageManager = nullptr;
  }

  void load(const StageBuilder& stage) {
    ASSERT_EQ(loadStageBytes(stage.bytes(), images_.get()), StageLoad::Ok);
  }
  void load(std::vector<std::string> rows) { load(StageBuilder(std::move(rows))); }

  OfficeLady& lady() { return *theActorList.player; }
  TestEnemy* enemyAt(int x, int y) { return dynamic_cast<TestEnemy*>(theActorMap.at(x, y)); }
  TestEnemy& enemy(int index) { return *dynamic_cast<TestEnemy*>(theActorList.actors[index]); }

  // One play tick with exactly these keys held.
  void tick(std::initializer_list<Key> held = {}) {
    keys_.releaseAll();
    for (Key k : held) keys_.set(k, true);
    TickCount += 1;
    theItemMap.tick(&frame);
    theInput.poll(keys_);
    theActorList.tick(&frame);
  }
  void ticks(int n, std::initializer_list<Key> held = {}) {
    for (int i = 0; i < n; ++i) tick(held);
  }
  // Ticks with nothing held until the player stands again (or the limit runs out).
  int ticksUntilStanding(int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      tick();
      if (std::string(lady().stateName()) == "Standing") return i;
    }
    return -1;
  }

  // Z held for n ticks (the first starts the charge); the next tick lets go.
  void chargeFor(int n) { ticks(n, {Key::Z}); }

  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (int i = 0; i < effectLog().count(); ++i) out.emplace_back(effectLog().at(i));
    return out;
  }
  int soundCount(const std::string& name) const {
    int n = 0;
    for (const std::string& s : sounds()) n += (s == name);
    return n;
  }

  std::unique_ptr<TZelkImageManager> images_;
  ManualKeys keys_;
  TBitmap frame{512, 432};
};

inline std::string stateOf(const Actor& a) { return a.stateName(); }

// Every listed enemy stands in the actor map at its own cell: none is lost, none shares.
inline void expectEveryEnemyInTheMap() {
  for (int i = 0; i < theActorList.count; ++i) {
    Actor* a = theActorList.actors[i];
    EXPECT_EQ(theActorMap.at(a->cellX, a->cellY), a)
        << "actor " << i << " at (" << a->cellX << ", " << a->cellY << ") is not in the map";
  }
}
