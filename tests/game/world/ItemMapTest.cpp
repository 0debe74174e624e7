/*
 * Checks how items are taken, revealed, spawned, expired and drawn by the item map. A test loads a
 * small stage, sets TickCount and the random numbers by hand, sends the player to cells with
 * visit, and then reads score, outcome, sounds and cells. The tea set works as a chain: the
 * shortcake reveals the Tyaki, the last Tyaki reveals the Yunomi, and taking that one sets the
 * outcome to 1, as the fourth paper does. Map, player and tick counter are global, so loops over
 * cases call resetWorld before they load again.
 */
#include <algorithm>
#include <array>

#include "WorldFixture.h"

namespace {
using ItemMapTest = WorldTest;

// The shortcake at (3, 1), Tyaki 0, 1, 2 at (5, 1), (7, 1), (9, 1), the Yunomi at (11, 1),
// papers 0..3 in row 2. Row 3 holds one inner wall at (3, 3).
const StageBuilder TeaRoom({
    "################",
    "#P.S.a.b.c.Y...#",
    "#..0.1.2.3.....#",
    "#..#...........#",
    "#..............#",
});

// Counts how often a fire ball reports back, so a missing and a doubled call both show.
class Owner final : public FireBallOwner {
 public:
  void regainFireBall() override { regained += 1; }
  int regained = 0;
};

int score() { return theActorList.player->score; }
}  // namespace

TEST_F(ItemMapTest, TeaSetIsHiddenAfterLoadingAndCannotBeTaken) {
  ASSERT_EQ(load(TeaRoom), StageLoad::Ok);
  EXPECT_NE(theItemMap.itemAt(3, 1), nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(theItemMap.tyaki[i], nullptr);
    // A hidden item exists and is reached through its own pointer, while itemAt reports its cell
    // as empty. Code that asks only itemAt will treat such a cell as free.
    EXPECT_TRUE(theItemMap.isHidden(theItemMap.tyaki[i]));
  }
  EXPECT_TRUE(theItemMap.isHidden(theItemMap.yunomi));
  EXPECT_EQ(theItemMap.itemAt(5, 1), nullptr);
  visit(5, 1);
  visit(11, 1);
  EXPECT_EQ(score(), 0);
  EXPECT_EQ(theActorList.outcome, 0);
}

TEST_F(ItemMapTest, ShortcakeRevealsTheTyakiAndOnlyTheThirdTyakiRevealsTheYunomi) {
  // next_permutation visits all six orders only when it starts from the sorted one.
  std::array<int, 3> order = {0, 1, 2};
  do {
    SCOPED_TRACE(::testing::Message() << "order " << order[0] << order[1] << order[2]);
    resetWorld();
    ASSERT_EQ(load(TeaRoom), StageLoad::Ok);
    // Cleared after the load, so that just the sounds of the pickups are compared below.
    effectLog().clear();
    visit(3, 1);
    EXPECT_EQ(score(), 100);
    EXPECT_EQ(theItemMap.shortcake, nullptr);
    EXPECT_EQ(theItemMap.itemAt(3, 1), nullptr);
    // Tyaki i lies at column 5 + 2 * i, which the visits below use as well.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(theItemMap.itemAt(5 + 2 * i, 1), theItemMap.tyaki[i]);
    for (int k = 0; k < 3; ++k) {
      // Tested before each visit: with one or two Tyaki taken the Yunomi must still be hidden, in
      // whatever order they went.
      EXPECT_TRUE(theItemMap.isHidden(theItemMap.yunomi));
      visit(5 + 2 * order[k], 1);
      EXPECT_EQ(theItemMap.tyaki[order[k]], nullptr);
    }
    EXPECT_FALSE(theItemMap.isHidden(theItemMap.yunomi));
    EXPECT_EQ(theItemMap.itemAt(11, 1), theItemMap.yunomi);
    // 100 for the shortcake and 3 * 150 for the Tyaki; the Yunomi then adds 200.
    EXPECT_EQ(score(), 550);
    EXPECT_EQ(theActorList.outcome, 0);
    visit(11, 1);
    EXPECT_EQ(score(), 750);
    EXPECT_EQ(theActorList.outcome, 1);
    EXPECT_EQ(theItemMap.yunomi, nullptr);
    // Five pickups leave four sounds in the log.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"ItemGet2.wav", "ItemGet2.wav", "ItemGet2.wav", "ItemGet2.wav"}));
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(ItemMapTest, RevealDestroysTheScoreItemLyingOnAHiddenCell) {
  ASSERT_EQ(load(TeaRoom), StageLoad::Ok);
  // First draw (3, 3) is a wall and is drawn again; then (5, 1), Tyaki 0's hidden cell.
  GameRandom::script({2, 2, 4, 0});
  // A drawn pair becomes a cell by adding 1 to both numbers: 2, 2 is (3, 3) and 4, 0 is (5, 1).
  // Column and row 0 can therefore not come up.
  theItemMap.addBonus(14);
  EXPECT_EQ(GameRandom::scriptedLeft(), 0);
  Item* spawned = theItemMap.itemAt(5, 1);
  // The cell of a hidden Tyaki counts as free, which is how two items can end up claiming it.
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->code.kind, okScoreItem);
  visit(3, 1);
  EXPECT_EQ(theItemMap.itemAt(5, 1), theItemMap.tyaki[0]);
  visit(5, 1);
  // 100 + 150 = 250. A surviving score item of level 3 would have added another 250.
  EXPECT_EQ(score(), 250);  // the shortcake and the Tyaki; the score item is gone
}

TEST_F(ItemMapTest, WithoutAShortcakeTheTyakiStayHidden) {
  ASSERT_EQ(load(StageBuilder({"################", "#P...a.b.c.Y...#"})), StageLoad::Ok);
  EXPECT_EQ(theItemMap.shortcake, nullptr);
  for (int x : {5, 7, 9, 11}) visit(x, 1);
  EXPECT_EQ(score(), 0);
  EXPECT_TRUE(theItemMap.isHidden(theItemMap.tyaki[0]));
}

TEST_F(ItemMapTest, LastTyakiWithoutAYunomiRevealsNothing) {
  ASSERT_EQ(load(StageBuilder({"################", "#P.S.a.b.c.....#"})), StageLoad::Ok);
  for (int x : {3, 5, 7, 9}) visit(x, 1);
  // The same 550 points as with the full set, but no outcome, because there is no Yunomi to take.
  EXPECT_EQ(score(), 550);
  EXPECT_EQ(theActorList.outcome, 0);
}

TEST_F(ItemMapTest, PapersOnlyInOrderAndTheFourthClearsTheStage) {
  ASSERT_EQ(load(TeaRoom), StageLoad::Ok);
  // The next paper has to carry the number of papers already taken; with none taken that is paper
  // 0.
  visit(5, 2);  // paper 1 first: stays, silently
  EXPECT_NE(theItemMap.itemAt(5, 2), nullptr);
  EXPECT_EQ(score(), 0);
  EXPECT_TRUE(sounds().empty());
  visit(3, 2);
  EXPECT_EQ(theItemMap.itemAt(3, 2), nullptr);
  EXPECT_EQ(sounds(), std::vector<std::string>{"ItemGet.wav"});
  visit(5, 2);
  visit(7, 2);
  EXPECT_EQ(theActorList.outcome, 0);
  visit(9, 2);
  EXPECT_EQ(theActorList.outcome, 1);
  // Four papers at 500 each.
  EXPECT_EQ(score(), 2000);
  EXPECT_EQ(theActorList.player->papers, 4);
}

TEST_F(ItemMapTest, PaperNumberedFourIsNeverTaken) {
  // Papers count from 0, so the four that clear a stage are 0 to 3 and this number lies just past
  // them.
  ASSERT_EQ(load(StageBuilder({"################", "#P.............#"}).itemCode(4, 1, 4, okPaper)), StageLoad::Ok);
  for (int i = 0; i < 3; ++i) visit(4, 1);
  EXPECT_NE(theItemMap.itemAt(4, 1), nullptr);
  EXPECT_EQ(score(), 0);
}

TEST_F(ItemMapTest, ScoreItemLevelsFromTheFileAreClampedToThree) {
  struct Case {
    std::uint8_t variant;
    // Worth is 100 + 50 * level, so the top level 3 gives 250.
    int level, worth;
  } cases[] = {{0, 0, 100}, {1, 1, 150}, {2, 2, 200}, {3, 3, 250}, {7, 3, 250}, {9, 3, 250}, {255, 3, 250}};
  for (const Case& c : cases) {
    resetWorld();
    ASSERT_EQ(load(StageBuilder({"################", "#P.............#"}).itemCode(4, 1, c.variant, okScoreItem)),
              StageLoad::Ok);
    ASSERT_NE(theItemMap.itemAt(4, 1), nullptr);
    // The variant is clamped when the item is made, not when it is taken, so the stored level can
    // be used directly to pick a picture or a value.
    EXPECT_EQ(theItemMap.itemAt(4, 1)->code.variant, c.level);
    effectLog().clear();
    visit(4, 1);
    EXPECT_EQ(score(), c.worth) << "variant " << int(c.variant);
    EXPECT_EQ(sounds(), std::vector<std::string>{"ItemGet.wav"});
  }
}

TEST_F(ItemMapTest, EveryFourteenBonusPointsSpawnOneScoreItem) {
  ASSERT_EQ(load(TeaRoom), StageLoad::Ok);
  auto scoreItems = [] {
    int n = 0;
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y)
        if (theItemMap.itemAt(x, y) && theItemMap.itemAt(x, y)->code.kind == okScoreItem) ++n;
    return n;
  };
  // One short of the 14 points a spawn costs: the counter keeps them and nothing else happens.
  theItemMap.addBonus(13);
  EXPECT_EQ(scoreItems(), 0);
  EXPECT_EQ(theItemMap.bonusCounter, 13);
  EXPECT_TRUE(sounds().empty());
  theItemMap.addBonus(1);
  EXPECT_EQ(scoreItems(), 1);
  EXPECT_EQ(theItemMap.bonusCounter, 0);
  EXPECT_EQ(sounds(), std::vector<std::string>{"ItemSet.wav"});
  theItemMap.addBonus(30);  // at most one per call
  EXPECT_EQ(scoreItems(), 2);
  // 0 + 30 - 14 = 16. The rest is enough for another item but waits for the next call.
  EXPECT_EQ(theItemMap.bonusCounter, 16);
  // Adding nothing still spends waiting points: 16 - 14 = 2.
  theItemMap.addBonus(0);
  EXPECT_EQ(scoreItems(), 3);
  EXPECT_EQ(theItemMap.bonusCounter, 2);
}

TEST_F(ItemMapTest, SpawnedScoreItemsAreWorthLessAsTheStageGoesOn) {
  struct Case {
    std::int32_t tick;
    // The level is 3 - tick / 600: tick 599 gives 3, tick 600 gives 2, tick 1800 gives 0. From
    // tick 2400 on it would be negative, and nothing is spawned.
    int level;  // -1: none spawned
  } cases[] = {{0, 3},    {599, 3},  {600, 2},  {1199, 2},  {1200, 1},
               {1799, 1}, {1800, 0}, {2399, 0}, {2400, -1}, {9000, -1}};
  for (const Case& c : cases) {
    resetWorld();
    ASSERT_EQ(load(TeaRoom), StageLoad::Ok);
    TickCount = c.tick;
    GameRandom::script({12, 3});  // (13, 4)
    theItemMap.addBonus(14);
    Item* item = theItemMap.itemAt(13, 4);
    if (c.level < 0) {
      EXPECT_EQ(item, nullptr) << "tick " << c.tick;
      // A spawn refused for lateness keeps the points and draws no random numbers, so the random
      // sequence stays the same for whoever draws next.
      EXPECT_EQ(theItemMap.bonusCounter, 14);
      EXPECT_EQ(GameRandom::scriptedLeft(), 2);
    } else {
      ASSERT_NE(item, nullptr) << "tick " << c.tick;
      EXPECT_EQ(item->code.variant, c.level) << "tick " << c.tick;
    }
  }
}

TEST_F(ItemMapTest, BonusWithNoFreeCellKeepsItsPointsAndDrawsNothing) {
  // Every cell of columns and rows 1..14 is a wall or holds an item.
  StageBuilder stage({"################", "#P###"});
  ASSERT_EQ(load(stage.itemCode(1, 1, 0, okPaper)), StageLoad::Ok);
  GameRandom::script({1, 1});
  theItemMap.addBonus(20);
  EXPECT_EQ(theItemMap.bonusCounter, 20);
  // Free cells are looked for before the first draw. Drawing until a free one turns up would not
  // end on a full map.
  EXPECT_EQ(GameRandom::scriptedLeft(), 2);
  EXPECT_TRUE(sounds().empty());
  // Once a cell frees up, the waiting points are spent.
  visit(1, 1);
  theItemMap.addBonus(0);
  // 20 - 14 = 6. The two numbers still queued give (2, 2), a wall, so the draw has to be repeated
  // until it reaches (1, 1).
  EXPECT_EQ(theItemMap.bonusCounter, 6);
  ASSERT_NE(theItemMap.itemAt(1, 1), nullptr);
  EXPECT_EQ(theItemMap.itemAt(1, 1)->code.kind, okScoreItem);
}

TEST_F(ItemMapTest, ScoreItemsExpireAtTheirExactTick) {
  ASSERT_EQ(load(StageBuilder({"################", "#P.$...........#"})), StageLoad::Ok);  // from the file at tick 0
  TBitmap frame(512, 432);
  // The spawn at tick 100 has its own 300 ticks and ends at tick 400, while the item from the file
  // ends at tick 300. The tests look one tick before and exactly at each end.
  TickCount = 100;
  GameRandom::script({5, 0});  // (6, 1)
  theItemMap.addBonus(14);
  ASSERT_NE(theItemMap.itemAt(6, 1), nullptr);
  TickCount = 299;
  theItemMap.tick(&frame);
  EXPECT_NE(theItemMap.itemAt(3, 1), nullptr);
  TickCount = 300;
  theItemMap.tick(&frame);
  EXPECT_EQ(theItemMap.itemAt(3, 1), nullptr);
  TickCount = 399;
  theItemMap.tick(&frame);
  EXPECT_NE(theItemMap.itemAt(6, 1), nullptr);
  TickCount = 400;
  theItemMap.tick(&frame);
  EXPECT_EQ(theItemMap.itemAt(6, 1), nullptr);
}

TEST_F(ItemMapTest, FireBallGoesOnlyOntoAnEmptyCellAndHurtsOnce) {
  ASSERT_EQ(load(TeaRoom), StageLoad::Ok);
  Owner owner;
  // A refused drop returns false and leaves the item that lies there untouched, so a caller can
  // tell whether its fire ball is really out.
  EXPECT_FALSE(theItemMap.dropFireBall(3, 2, &owner));  // a paper lies there
  EXPECT_FALSE(theItemMap.dropFireBall(16, 1, &owner));
  ASSERT_TRUE(theItemMap.dropFireBall(2, 1, &owner));
  EXPECT_EQ(theItemMap.itemAt(2, 1)->code.kind, okFireBall);
  // The caller passes no image list; the map gets it from the image manager by kind.
  EXPECT_EQ(theItemMap.itemAt(2, 1)->images, theImageManager->listForKind(okFireBall));
  EXPECT_FALSE(theItemMap.dropFireBall(2, 1, &owner));
  visit(2, 1);
  EXPECT_EQ(theActorList.player->life, 2);
  // The owner hears of it when the fire ball is used up, which is also the moment the cell becomes
  // free again.
  EXPECT_EQ(owner.regained, 1);
  EXPECT_EQ(theItemMap.itemAt(2, 1), nullptr);

  // While she blinks a fire ball is used up without hurting.
  ASSERT_GT(theActorList.player->blinkTicks, 0);
  ASSERT_TRUE(theItemMap.dropFireBall(2, 1, &owner));
  visit(2, 1);
  EXPECT_EQ(theActorList.player->life, 2);
  EXPECT_EQ(owner.regained, 2);
  EXPECT_EQ(theItemMap.itemAt(2, 1), nullptr);
}

TEST_F(ItemMapTest, FireBallBurnsOutAfterTwoHundredTicksAndTellsItsOwner) {
  ASSERT_EQ(load(TeaRoom), StageLoad::Ok);
  Owner owner;
  TBitmap frame(512, 432);
  TickCount = 50;
  ASSERT_TRUE(theItemMap.dropFireBall(2, 1, &owner));
  // Dropped at tick 50, it lasts to tick 50 + 200 = 250 and is still there at 249.
  TickCount = 249;
  theItemMap.tick(&frame);
  EXPECT_NE(theItemMap.itemAt(2, 1), nullptr);
  EXPECT_EQ(owner.regained, 0);
  TickCount = 250;
  theItemMap.tick(&frame);
  EXPECT_EQ(theItemMap.itemAt(2, 1), nullptr);
  EXPECT_EQ(owner.regained, 1);
}

// Kept: a fire ball lying where a Tyaki appears is destroyed without telling its owner.
TEST_F(ItemMapTest, FireBallDestroyedByARevealDoesNotTellItsOwner) {
  ASSERT_EQ(load(TeaRoom), StageLoad::Ok);
  Owner owner;
  ASSERT_TRUE(theItemMap.dropFireBall(5, 1, &owner));  // the hidden cell of Tyaki 0
  visit(3, 1);
  EXPECT_EQ(theItemMap.itemAt(5, 1), theItemMap.tyaki[0]);
  // An owner that waits for regainFireBall before it throws again gets no call on this path.
  EXPECT_EQ(owner.regained, 0);
}

TEST_F(ItemMapTest, ItemsAnimateInStepEveryFourTicks) {
  ASSERT_EQ(load(TeaRoom), StageLoad::Ok);
  // The pointer is taken while the Tyaki is hidden; its frame is worked out from the tick alone
  // and needs no reveal.
  Item* tyaki2 = theItemMap.tyaki[2];
  struct Case {
    std::int32_t tick;
    // The frame is 4 * variant + (tick / 4) % 4. For Tyaki 2 that starts at 8, reaches 11 at tick
    // 12 and returns to 8 at tick 16.
    int frame;
  } cases[] = {{0, 8}, {3, 8}, {4, 9}, {7, 9}, {8, 10}, {12, 11}, {15, 11}, {16, 8}, {1000, 8 + (1000 / 4) % 4}};
  for (const Case& c : cases) {
    TickCount = c.tick;
    EXPECT_EQ(tyaki2->currentFrame(), c.frame) << "tick " << c.tick;
    EXPECT_EQ(theItemMap.itemAt(3, 2)->code.kind, okPaper);
    EXPECT_EQ(theItemMap.itemAt(3, 2)->currentFrame(), c.frame - 8);  // every paper looks the same
  }
}

TEST_F(ItemMapTest, ItemIsDrawnUnderTheObstacleInFrontOfIt) {
  // A paper at (3, 2) with the inner wall (3, 3) in front of it.
  ASSERT_EQ(load(TeaRoom), StageLoad::Ok);
  TBitmap frame(512, 432);
  TickCount = 4;  // frame 1 of the paper list (second sheet, chip row 13)
  // Drawing an item also repaints the obstacle one row further down, which has to come after the
  // item, since the item's lower half reaches into that row.
  theItemMap.itemAt(3, 2)->draw(&frame);
  // Column 3 is x 96 and row 2 is y 48. Frame 1 of the papers is column 1 of chip row 13, whose
  // upper half is cell row 26.
  EXPECT_EQ(frame.pixelAt(96, 48), testCellColor(1, 1, 26));  // upper half
  EXPECT_EQ(frame.pixelAt(96, 72), testCellColor(1, 0, 2));   // the wall's upper half covers the lower
  theItemMap.itemAt(5, 2)->draw(&frame);                      // floor below: nothing repainted
  EXPECT_EQ(frame.pixelAt(160, 72), testCellColor(1, 1, 27));
  TBitmap upper(512, 432);
  theItemMap.itemAt(5, 2)->drawUpperHalf(&upper);
  EXPECT_EQ(upper.pixelAt(160, 48), testCellColor(1, 1, 26));
  // The lower half stays black: drawUpperHalf paints neither it nor an obstacle.
  EXPECT_EQ(upper.pixelAt(160, 72), 0u);
}

TEST_F(ItemMapTest, CreateItemRefusesSecondsOfTheTeaSetAndOccupiedCells) {
  // Arguments are the code as variant and kind, the image list, then x and y. No list is needed,
  // because nothing here is drawn.
  EXPECT_TRUE(theItemMap.createItem({0, okShortcake}, nullptr, 1, 1));
  EXPECT_FALSE(theItemMap.createItem({1, okShortcake}, nullptr, 2, 1));
  EXPECT_TRUE(theItemMap.createItem({1, okTyaki}, nullptr, 3, 1));
  EXPECT_FALSE(theItemMap.createItem({1, okTyaki}, nullptr, 4, 1));
  // Tyaki variants run from 0 to 2; a 3 would have no place in the array of three.
  EXPECT_FALSE(theItemMap.createItem({3, okTyaki}, nullptr, 4, 1));
  EXPECT_TRUE(theItemMap.createItem({5, okYunomi}, nullptr, 5, 1));
  // There is a single Yunomi, so its variant is set to 0 whatever the file says.
  EXPECT_EQ(theItemMap.yunomi->code.variant, 0);
  EXPECT_FALSE(theItemMap.createItem({0, okYunomi}, nullptr, 6, 1));
  EXPECT_FALSE(theItemMap.createItem({0, okPaper}, nullptr, 1, 1));
  // An empty code counts as success and puts nothing down, so a loader need not treat empty cells
  // as errors.
  EXPECT_TRUE(theItemMap.createItem({0, okNone}, nullptr, 7, 1));
  EXPECT_EQ(theItemMap.itemAt(7, 1), nullptr);
  // Fire balls have an owner to report to, which createItem has no argument for; they enter
  // through dropFireBall.
  EXPECT_FALSE(theItemMap.createItem({0, okFireBall}, nullptr, 8, 1));
  EXPECT_FALSE(theItemMap.createItem({0, okPaper}, nullptr, -1, 1));
  theItemMap.removeAt(1, 1);
  // Removing the item by its cell also clears the separate pointer, which would otherwise dangle.
  EXPECT_EQ(theItemMap.shortcake, nullptr);
  EXPECT_EQ(theItemMap.itemAt(-1, 0), nullptr);
  EXPECT_EQ(theItemMap.itemAt(0, 16), nullptr);
}
