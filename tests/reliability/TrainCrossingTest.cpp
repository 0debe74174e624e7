// Found by the soak: an actor is lost when a moving train stops in the cell it stands in.
// Riders are out of the actor map while they move, and a stunned actor never overlaps, so a
// train rides into a cell held by a stunned enemy (or one that walked in, seeing the rider's
// cell empty in the map: seed 741 on stage 6). The front, stopping at the wall there, enters
// the map in that cell and replaces the other, which is left in the list but in no map cell:
// never run, never drawn, never met again for the rest of the stage.
#include <gtest/gtest.h>

#include "game/actors/Actor.h"
#include "game/actors/OfficeLady.h"
#include "game/enemies/EnemyFactory.h"
#include "platform/input/Keys.h"
#include "platform/picture/Bitmap.h"
#include "soak/InvariantChecker.h"
#include "support/StageBuilder.h"
#include "support/TestImages.h"
#include "game/world/Random.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"

namespace {
TEST(TrainCrossing, TrainStoppingInAStunnedEnemysCellLosesNoOne) {
  installEnemyFactory();
  auto images = makeTestImageManager();
  theImageManager = images.get();
  resetWorld();
  GameRandom::seed(9);  // the worker walks into (2, 1) and is stunned there in time
  // The player dashes up her lane and pushes the doll to the top wall in (2, 1); the worker
  // has walked into (2, 1) and stands there stunned when the doll arrives.
  ASSERT_EQ(loadStageBytes(StageBuilder({
                                      "#######",
                                      "##.W###",
                                      "##.####",
                                      "##D####",
                                      "##.####",
                                      "##P####",
                                      "#######",
                                  })
                         .facing(2, 5, 3)
                         .facing(3, 1, 2)
                         .bytes(), images.get()), StageLoad::Ok);
  Actor* worker = theActorList.actors[0];
  Actor* doll = theActorList.actors[1];
  ASSERT_STREQ(worker->kindName(), "OfficeWorker");
  ASSERT_STREQ(doll->kindName(), "DummyDoll");

  TBitmap frame(512, 432);
  ManualKeys keys;
  auto tick = [&] {
    TickCount += 1;
    theInput.poll(keys);
    theActorList.tick(&frame);
  };
  keys.set(Key::Z, true);  // charge with her back to the wall
  for (int i = 0; i < 8; ++i) tick();
  keys.set(Key::Z, false);
  bool trainSeen = false;
  for (int i = 0; i < 200 && !(trainSeen && !theActorList.flyer); ++i) {
    tick();
    if (!doll->detached) trainSeen = true;
    ASSERT_EQ(checkWorld(), "") << "after play tick " << TickCount;
  }
  EXPECT_TRUE(trainSeen) << "the dash never collected the doll";
  for (int i = 0; i < 40; ++i) {
    tick();
    ASSERT_EQ(checkWorld(), "") << "after play tick " << TickCount;
  }
  resetWorld();
  theImageManager = nullptr;
}
}  // namespace
