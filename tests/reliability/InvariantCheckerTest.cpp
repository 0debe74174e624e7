// The soak's checker must see each broken invariant, and a freshly loaded stage must pass.
#include <functional>

#include <gtest/gtest.h>

#include "game/actors/Actor.h"
#include "game/actors/OfficeLady.h"
#include "game/enemies/EnemyFactory.h"
#include "soak/InvariantChecker.h"
#include "support/StageBuilder.h"
#include "support/TestImages.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"

namespace {
// Members are public because the case lambdas reach them through an Invariants reference, which
// protected access would not allow inside a TEST_F body. SetUp loads a small stage into the global
// world, a case damages that world by hand, and TearDown empties it again.
class Invariants : public ::testing::Test {
 public:
  static void SetUpTestSuite() { installEnemyFactory(); }
  void SetUp() override {
    images = makeTestImageManager();
    theImageManager = images.get();
    resetWorld();
    ASSERT_EQ(loadStageBytes(StageBuilder({
                                        "########",
                                        "#P..W..#",
                                        "#..S...#",
                                        "#.D..O.#",
                                        "#a.b.c.#",
                                        "#..Y...#",
                                        "########",
                                    })
                           .bytes(), images.get()), StageLoad::Ok);
    // The count leaves out the player, and the enemies come in the reading order of the drawing: W
    // at (4, 1), D at (2, 3), O at (5, 3). The assertion ends SetUp before a slot is read that the
    // stage did not fill.
    ASSERT_EQ(theActorList.count, 3);
    worker = theActorList.actors[0];
    doll = theActorList.actors[1];
    otubone = theActorList.actors[2];
  }
  void TearDown() override {
    // Undo what a case broke by hand before the world is released.
    theActorList.flyer = nullptr;
    // The null check is needed because TearDown can run twice in a row: SeeEachBrokenOne calls it
    // after each case and gtest calls it once more at the end, when the three enemy pointers are
    // already null.
    for (Actor* a : {static_cast<Actor*>(theActorList.player), worker, doll, otubone})
      if (a) a->unlink();
    worker = doll = otubone = nullptr;
    // A case may have put one actor in two cells, or the player in the map, so the whole map is
    // emptied before the actors go.
    theActorMap.clear();
    resetWorld();
    theImageManager = nullptr;
  }
  // Takes an actor out of the map and links it ahead of `behind`, as takeHit does.
  static void ride(Actor* behind, Actor* rider) {
    // The train grows forward from the flyer: ride(player, worker), then ride(worker, doll) gives
    // player, worker, doll with the doll in front. Both links must be set, since the checker wants
    // each ahead answered by a matching behind.
    theActorMap.remove(rider);
    behind->ahead = rider;
    rider->behind = behind;
    rider->detached = false;
  }

  std::unique_ptr<TZelkImageManager> images;
  Actor* worker = nullptr;
  Actor* doll = nullptr;
  Actor* otubone = nullptr;
};

TEST_F(Invariants, HoldOnAFreshStageAndOnAWellLinkedTrain) {
  EXPECT_EQ(checkWorld(), "");
  OfficeLady* player = theActorList.player;
  theActorList.flyer = player;
  ride(player, worker);
  ride(worker, doll);
  EXPECT_EQ(checkWorld(), "");
  // The front has stopped at a wall and unlinked itself; the one behind still points at it.
  doll->unlink();
  theActorMap.place(doll);
  worker->behind = player;
  EXPECT_EQ(checkWorld(), "");
}

TEST_F(Invariants, SeeEachBrokenOne) {
  struct Case {
    const char* name;
    // Takes the fixture as an argument because SetUp loads new actors for every case after this
    // table is built; pointers copied into the table would be stale.
    std::function<void(Invariants&)> breakIt;
    const char* said;  // a piece of the message
  };
  const Case cases[] = {
      {"player in the map", [](Invariants&) { theActorMap.cells[3][3] = theActorList.player; }, "player is in the actor map"},
      {"an actor in two cells", [](Invariants& t) { theActorMap.cells[6][5] = t.worker; }, "is in the actor map at (6, 5)"},
      {"an actor missing from the map", [](Invariants& t) { theActorMap.remove(t.doll); }, "neither in the actor map"},
      {"two actors in one cell",
       [](Invariants& t) {
         // The doll takes over the worker's coordinates, (4, 1), but is not placed there, so the
         // map still holds the worker in that cell.
         theActorMap.remove(t.doll);
         t.doll->cellX = t.worker->cellX;
         t.doll->cellY = t.worker->cellY;
       },
       "its cell holds OfficeWorker"},
      {"life 4", [](Invariants&) { theActorList.player->life = 4; }, "life is 4"},
      {"life -1", [](Invariants&) { theActorList.player->life = -1; }, "life is -1"},
      {"bonus counter negative", [](Invariants&) { theItemMap.bonusCounter = -14; }, "bonus counter is -14"},
      {"item in a foreign cell",
       [](Invariants&) {
         // The pointer moves from (3, 2) to the empty cell (6, 1) while the item itself is left
         // alone, so only its place in the map is wrong.
         theItemMap.cells[6][1] = theItemMap.cells[3][2];
         theItemMap.cells[3][2] = nullptr;
       },
       "but lies in (6, 1)"},
      {"train loop",
       [](Invariants& t) {
         theActorList.flyer = t.worker;
         ride(t.worker, t.doll);
         ride(t.doll, t.otubone);
         // Going ahead from the worker gives doll, otubone, doll again; the doll's behind is still
         // the worker and not the otubone, which is where the check trips.
         t.otubone->ahead = t.doll;
       },
       // A loop reached from the flyer, whose behind is empty, always breaks a back link.
       "does not point back"},
      {"rider still in the map",
       [](Invariants& t) {
         theActorList.flyer = theActorList.player;
         ride(theActorList.player, t.worker);
         theActorMap.place(t.worker);
       },
       "still in the actor map"},
      {"rider says detached",
       [](Invariants& t) {
         theActorList.flyer = theActorList.player;
         ride(theActorList.player, t.worker);
         ride(t.worker, t.doll);
         t.worker->detached = true;
       },
       "says it is detached"},
      {"flyer with someone behind",
       [](Invariants& t) {
         // The flyer is the rear end of a train, so its behind must be empty.
         theActorList.flyer = t.worker;
         t.worker->behind = t.doll;
       },
       "has an actor behind it"},
      {"link left after the train stopped", [](Invariants& t) { t.doll->behind = t.otubone; }, "not moving"},
      {"player linked with no train", [](Invariants& t) { theActorList.player->ahead = t.worker; }, "player is linked"},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh stage, so damage from one cannot hide or cause the message of
    // the next.
    SetUp();
    c.breakIt(*this);
    std::string said = checkWorld();
    EXPECT_NE(said.find(c.said), std::string::npos) << c.name << ": said \"" << said << "\"";
    TearDown();
  }
}
}  // namespace
