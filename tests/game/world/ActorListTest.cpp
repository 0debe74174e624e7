/*
 * Checks how actors are created, counted, ticked and drawn by the actor list, and how the actor
 * map keeps one occupant per cell. The fixture replaces the enemy factory with one that makes
 * Probes, which append their letter to a shared log when they tick or draw, so the order of calls
 * can be read as a string. Letters follow the order of creation, while a tick follows the map, and
 * the tests place records so that the two orders differ. An actor therefore has to be in the map
 * to be ticked, but only in the list to be drawn.
 */
#include <string>

#include "WorldFixture.h"

namespace {
// A stand-in enemy that writes down when it runs and draws, and may walk one row down.
class Probe : public Actor {
 public:
  explicit Probe(TZelkImageList* images_) : Actor(images_) {
    code = {0, okDummyDoll};
    hitBox = {4, 3, 27, 21};
  }
  bool loadFrom(const stage::ActorRecord& record) override {
    if (!Actor::loadFrom(record)) return false;
    // Enters the map only once the base class has accepted the record, so a refused actor leaves
    // no pointer behind in a cell.
    enterMap();
    return true;
  }
  void tick(TBitmap*) override {
    // An actor that walks down is met again later in the same walk, and this flag keeps it from
    // running twice. The Probe sets it but does not clear it; the list test ticks twice and sees
    // the letters again, so the flag is reset outside.
    if (ticked) return;
    ticked = true;
    log += name();
    if (walksDown) {
      // The map finds an actor by its current cell, so it must leave before the cell changes and
      // enter afterwards; otherwise the old cell would keep pointing to it.
      leaveMap();
      cellY += 1;
      enterMap();
    }
  }
  void drawStanding(TBitmap*) override { log += name(); }
  void stun() override {}
  void wait(TBitmap*) override {}
  void crush() override {}
  bool stepForward(TBitmap*) override { return false; }
  void turnLeft(TBitmap*) override {}
  void turnRight(TBitmap*) override {}
  const char* stateName() const override { return "Probe"; }
  const char* kindName() const override { return "Probe"; }

  // Index 0 is A, 1 is B and so on, in order of construction.
  std::string name() const { return std::string(1, static_cast<char>('A' + index)); }

  static inline std::string log;
  static inline int made = 0;
  int index = made++;
  bool walksDown = false;
};

// Takes any kind, so when a kind is refused in the tests below, the refusal comes from the list
// and not from the factory.
Actor* makeProbe(std::uint8_t, TZelkImageList* images) { return new Probe(images); }
Actor* makeNothing(std::uint8_t, TZelkImageList*) { return nullptr; }

class ActorListTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ZelkActorList::setEnemyFactory(&makeProbe);
    Probe::log.clear();
    // Without this the letters would run on from the previous test.
    Probe::made = 0;
  }
  void TearDown() override {
    WorldTest::TearDown();
    // The factory is static and outlives the fixture, so the regular one has to be put back for
    // later tests.
    installEnemyFactory();
  }
  // The cast holds as long as the actors come from makeProbe; the player is kept in a separate
  // pointer and is not found in this array.
  static Probe* probe(int i) { return static_cast<Probe*>(theActorList.actors[i]); }

  // The player stands at (7, 4). Tests copy this constant before they add their own records to it.
  const StageBuilder Hall = StageBuilder({
      "################",
      "#..............#",
      "#..............#",
      "#..............#",
      "#......P.......#",
      "#..............#",
  });
};
}  // namespace

TEST_F(ActorListTest, CreateActorKeepsOnePlayerAndSixteenOthers) {
  ASSERT_NE(theActorList.createActor({0, okPlayer}, nullptr), nullptr);
  // The player has one slot of her own: a second one is refused, and she does not use up any of
  // the sixteen others.
  EXPECT_EQ(theActorList.createActor({0, okPlayer}, nullptr), nullptr);
  for (int i = 0; i < 16; ++i) ASSERT_NE(theActorList.createActor({0, okGhostMan}, nullptr), nullptr) << i;
  EXPECT_EQ(theActorList.count, 16);
  // A different kind does not help; the limit is on the total.
  EXPECT_EQ(theActorList.createActor({0, okBoss}, nullptr), nullptr);
  EXPECT_EQ(theActorList.count, 16);
}

TEST_F(ActorListTest, OnlyEnemyKindsReachTheFactory) {
  for (std::uint8_t kind : {0x00, 0x02, 0x16, 0x80, 0x90, 0xC0, 0xFF})
    EXPECT_EQ(theActorList.createActor({0, kind}, nullptr), nullptr) << int(kind);
  for (std::uint8_t kind : {okGhostMan, okBoss, okMachoMan, okOtubone, okOfficeWorker, okLassBoss, okDummyDoll})
    EXPECT_NE(theActorList.createActor({0, kind}, nullptr), nullptr) << int(kind);
  // Refused kinds take no place in the list: seven were accepted and seven are counted.
  EXPECT_EQ(theActorList.count, 7);
}

TEST_F(ActorListTest, WithoutAFactoryOrItsActorTheReadFails) {
  ZelkActorList::setEnemyFactory(nullptr);
  EXPECT_EQ(theActorList.createActor({0, okBoss}, nullptr), nullptr);
  ZelkActorList::setEnemyFactory(&makeNothing);
  EXPECT_EQ(theActorList.createActor({0, okBoss}, nullptr), nullptr);
  EXPECT_EQ(theActorList.count, 0);
  // The factory still returns nothing, and one actor that cannot be made fails the whole stage
  // load.
  EXPECT_EQ(load(StageBuilder(Hall).actorRecord(0, okBoss, 2, 2, 1)), StageLoad::ReadError);
}

TEST_F(ActorListTest, ClearEmptiesEverything) {
  theActorList.clear();  // on an empty list: nothing happens
  ASSERT_EQ(load(StageBuilder(Hall).actorRecord(0, okBoss, 2, 2, 1)), StageLoad::Ok);
  // The flyer points to an actor that is already held elsewhere, so clear has to reset this
  // pointer without deleting the same actor twice.
  theActorList.flyer = theActorList.player;
  theActorList.outcome = 2;
  theActorList.clear();
  EXPECT_EQ(theActorList.player, nullptr);
  EXPECT_EQ(theActorList.flyer, nullptr);
  EXPECT_EQ(theActorList.count, 0);
  EXPECT_EQ(theActorList.outcome, 0);
  for (Actor* a : theActorList.actors) EXPECT_EQ(a, nullptr);
}

TEST_F(ActorListTest, TickRunsTheFlyerThenTheMapRowByRowEachActorOnce) {
  // Records out of map order: A (9, 3), B (2, 1), C (4, 1), D (1, 2).
  StageBuilder stage = StageBuilder(Hall)
                           .actorRecord(0, okBoss, 9, 3, 1)
                           .actorRecord(0, okBoss, 2, 1, 1)
                           .actorRecord(0, okBoss, 4, 1, 1)
                           .actorRecord(0, okBoss, 1, 2, 1);
  ASSERT_EQ(load(stage), StageLoad::Ok);
  TBitmap frame(512, 432);
  theActorList.tick(&frame);
  // Row 1 gives B at x 2 and C at x 4, row 2 gives D, and row 3 gives A, although A was loaded
  // first.
  EXPECT_EQ(Probe::log, "BCDA");

  Probe::log.clear();
  theActorList.flyer = probe(0);
  probe(1)->walksDown = true;  // B walks from row 1 into row 2 and is met again there
  theActorList.tick(&frame);
  // A runs first as the flyer and is met again in row 3, B is met again in row 2; neither writes
  // its letter a second time.
  EXPECT_EQ(Probe::log, "ABCD");
}

TEST_F(ActorListTest, AnActorThatLostItsCellIsNotReachedByTheMapWalk) {
  ASSERT_EQ(load(StageBuilder(Hall).actorRecord(0, okBoss, 3, 2, 1).actorRecord(0, okBoss, 3, 2, 1)), StageLoad::Ok);
  // The second record takes over the cell. A stays in the list but no cell points to it any more.
  EXPECT_EQ(theActorMap.at(3, 2), theActorList.actors[1]);
  TBitmap frame(512, 432);
  theActorList.tick(&frame);
  EXPECT_EQ(Probe::log, "B");
}

TEST_F(ActorListTest, DrawAllDrawsInListOrder) {
  ASSERT_EQ(load(StageBuilder(Hall).actorRecord(0, okBoss, 9, 3, 1).actorRecord(0, okBoss, 2, 1, 1)), StageLoad::Ok);
  TBitmap frame(512, 432);
  theActorList.drawAll(&frame);
  // A is in row 3 and B in row 1, so map order would have given BA.
  EXPECT_EQ(Probe::log, "AB");
}

TEST_F(ActorListTest, ContactCheckRunsOnlyWhileThePlayIsOn) {
  // An enemy standing in her cell touches her.
  ASSERT_EQ(load(StageBuilder(Hall).actorRecord(0, okBoss, 7, 4, 1)), StageLoad::Ok);
  TBitmap frame(512, 432);
  // Any contact would show up as a lost life, since the enemy stands in her cell from the start.
  theActorList.outcome = 1;
  theActorList.tick(&frame);
  EXPECT_EQ(theActorList.player->life, 3);
  theActorList.outcome = 0;
  theActorList.tick(&frame);
  EXPECT_EQ(theActorList.player->life, 2);
}

TEST(ActorMap, PlaceAndRemoveKeepTheirOccupants) {
  resetWorld();
  Probe a(nullptr), b(nullptr);
  a.cellX = b.cellX = 4;
  a.cellY = b.cellY = 5;
  ZelkActorMap map;
  EXPECT_EQ(map.place(nullptr), nullptr);
  EXPECT_EQ(map.place(&a), nullptr);
  // place returns who was in the cell before, so entering a cell twice returns the actor itself.
  EXPECT_EQ(map.place(&a), &a);
  EXPECT_EQ(map.place(&b), &a);   // b takes the cell; a has lost it
  EXPECT_EQ(map.remove(&a), &b);  // not a's cell any more: left alone
  EXPECT_EQ(map.at(4, 5), &b);
  EXPECT_EQ(map.remove(&b), &b);
  EXPECT_EQ(map.at(4, 5), nullptr);
  // The grid has 16 columns, 0 to 15. The cell is changed while a is not in the map, so no stale
  // entry remains.
  a.cellX = 16;
  EXPECT_EQ(map.place(&a), nullptr);  // off the grid: never entered
  EXPECT_EQ(map.remove(&a), nullptr);
  EXPECT_EQ(map.at(16, 5), nullptr);
  EXPECT_EQ(map.at(-1, 0), nullptr);
  map.place(&b);
  map.clear();
  EXPECT_EQ(map.at(4, 5), nullptr);
}
