// Contacts, lives, the collapse after the last one, and papers.
#include "ActorWorld.h"

class Life : public ActorWorld {
 protected:
  // She stands in the same cell as an enemy that never moves: every contact check touches.
  void loadTouching() {
    load({"#####", "#P..#", "#####"});
    // A stage row has one character for each cell and cannot put two actors in one, so the enemy
    // is added by hand: to the list for its ticks, then to the map through placeAt.
    TestEnemy* w = new TestEnemy(images_->listForKind(okOfficeWorker));
    theActorList.actors[theActorList.count++] = w;
    w->placeAt(1, 1, 1);
  }
};

// The hit sets the counter to 56 and each later tick takes one off. The tick that brings it to 0
// is still protected, so the next contact counts on tick 57.
TEST_F(Life, ContactCostsALifeThenFiftySixTicksOfBlinking) {
  loadTouching();
  tick();
  EXPECT_EQ(lady().life, 2);
  EXPECT_EQ(lady().blinkTicks, 56);
  EXPECT_EQ(soundCount("OL_scream.wav"), 1);
  EXPECT_FALSE(lady().isTargetable());
  for (int i = 1; i <= 56; ++i) {
    tick();
    ASSERT_EQ(lady().life, 2) << "protected on tick " << i;
    ASSERT_EQ(lady().blinkTicks, 56 - i);
  }
  EXPECT_TRUE(lady().isTargetable());
  tick();
  EXPECT_EQ(lady().life, 1) << "the 57th tick after the hit touches again";
  EXPECT_EQ(soundCount("OL_scream.wav"), 2);
}

TEST_F(Life, BlinkingHidesHerOnOddTicks) {
  load({"#####", "#P..#", "#####"});
  TBitmap shown(512, 432);
  lady().blinkTicks = 4;
  lady().drawStanding(&shown);
  for (int odd : {55, 3, 1}) {
    TBitmap hidden(512, 432);
    lady().blinkTicks = odd;
    lady().drawStanding(&hidden);
    // Both ways of drawing have to respect the blinking, and the pixel at (40, 30), within her
    // cell, must stay as in an empty bitmap.
    lady().drawMoving(&hidden);
    EXPECT_EQ(hidden.pixelAt(40, 30), TBitmap(512, 432).pixelAt(40, 30)) << odd;
  }
  EXPECT_NE(shown.pixelAt(40, 30), TBitmap(512, 432).pixelAt(40, 30)) << "drawn on even ticks";
}

TEST_F(Life, DamageWhileProtectedIsIgnored) {
  load({"#####", "#P..#", "#####"});
  // loseLife returns the lives that are left. The first call takes 3 to 2 and starts the
  // protection, so the second changes nothing until blinkTicks is cleared.
  EXPECT_EQ(lady().loseLife(1), 2);
  EXPECT_EQ(lady().loseLife(1), 2);
  lady().blinkTicks = 0;
  EXPECT_EQ(lady().loseLife(5), 0) << "never below zero";
  EXPECT_EQ(lady().life, 0);
  EXPECT_EQ(stateOf(lady()), "Dying");
}

TEST_F(Life, LastLifeSpinsCollapsesAndLosesTheStage) {
  loadTouching();
  lady().life = 1;
  lady().facing = 0;
  tick();
  ASSERT_EQ(stateOf(lady()), "Dying");
  EXPECT_EQ(lady().life, 0);
  EXPECT_EQ(soundCount("gameover.wav"), 1);
  EXPECT_FALSE(lady().isTargetable());

  // From facing right she spins clockwise, a new pose every second tick, and collapses once
  // 48 ticks have passed and she faces up.
  std::vector<int> chips;
  int dyingTicks = 0;
  // The limit of 200 ends the loop if the collapse never comes, and the count below then fails.
  while (stateOf(lady()) == "Dying" && dyingTicks < 200) {
    tick();
    ++dyingTicks;
    chips.push_back(lady().chip);
  }
  // A full spin has four facings and four halfway poses of two ticks each, 16 ticks in all.
  // Starting from right she first faces up on tick 12, then on 28, 44 and 60, and 60 is the first
  // of these past 48.
  EXPECT_EQ(dyingTicks, 60);
  EXPECT_EQ(std::vector<int>(chips.begin(), chips.begin() + 8), (std::vector<int>{0, 32, 32, 4, 4, 33, 33, 8}));
  ASSERT_EQ(stateOf(lady()), "Defeated");
  EXPECT_EQ(lady().chip, 36);
  EXPECT_EQ(lady().life, 0) << "no contact counts while dying";

  chips.clear();
  for (int i = 1; i <= 96; ++i) {
    tick();
    chips.push_back(lady().chip);
    ASSERT_EQ(theActorList.outcome, 0) << "tick " << i << " of the collapse";
  }
  // A pose of the collapse lasts three ticks: tick 3 shows 37, tick 33 shows 47, and on tick 36
  // the pictures go back to 44.
  EXPECT_EQ(chips[2], 37);
  EXPECT_EQ(chips[32], 47);
  EXPECT_EQ(chips[35], 44) << "44..47 over and over";
  EXPECT_EQ(chips[47], 44);
  tick();
  EXPECT_EQ(theActorList.outcome, 2) << "97 ticks after the collapse began";
}

TEST_F(Life, NothingHurtsHerWhileSheDashes) {
  StageBuilder stage({"########", "#P...W.#", "########"});
  stage.facing(1, 1, 0);
  load(stage);
  // With a single life left, one hit that counted would end in Dying and could not go unnoticed.
  lady().life = 1;
  chargeFor(16);
  tick();
  EXPECT_GT(ticksUntilStanding(), 0);
  EXPECT_EQ(lady().life, 1);
  EXPECT_EQ(stateOf(enemy(0)), "Stunned");
}

TEST_F(Life, PapersAreTakenInOrderAndTheFourthClearsTheStage) {
  load({"#####", "#P..#", "#####"});
  TZelkImageList* list = images_->listForKind(okPaper);
  Paper p0(list, 0, 1, 1), p1(list, 1, 1, 1), p2(list, 2, 1, 1), p3(list, 3, 1, 1), p4(list, 4, 1, 1);
  // A paper is taken when its number equals the count already held, so paper 1 has to wait for
  // paper 0. A refused paper brings no score.
  EXPECT_FALSE(lady().takePaper(&p1, 500)) << "out of order";
  EXPECT_EQ(lady().score, 0);
  EXPECT_TRUE(lady().takePaper(&p0, 500));
  EXPECT_TRUE(lady().takePaper(&p1, 500));
  EXPECT_TRUE(lady().takePaper(&p2, 500));
  EXPECT_EQ(theActorList.outcome, 0);
  EXPECT_FALSE(lady().takePaper(&p4, 500)) << "a number past 3 is never taken";
  EXPECT_TRUE(lady().takePaper(&p3, 500));
  EXPECT_EQ(lady().papers, 4);
  EXPECT_EQ(lady().score, 2000);
  EXPECT_EQ(theActorList.outcome, 1);
}

TEST_F(Life, WalkingOverPapersTakesThemOnlyInOrder) {
  StageBuilder stage({"######", "#P10.#", "######"});
  stage.facing(1, 1, 0);
  load(stage);
  // Paper 1 lies nearer than paper 0, so the first walk passes over 1, takes 0 and leaves 1 for
  // the way back.
  ticks(30, {Key::Up});  // to the wall
  EXPECT_EQ(lady().cellX, 4);
  EXPECT_EQ(lady().papers, 1);
  EXPECT_NE(theItemMap.itemAt(2, 1), nullptr) << "paper 1 stayed";
  EXPECT_EQ(theItemMap.itemAt(3, 1), nullptr);
  tick({Key::Left});
  ticks(5);
  tick({Key::Left});
  ticks(5);
  EXPECT_EQ(int(lady().facing), 2);
  // A cell takes eight ticks and cellX changes on the first of them, so 20 ticks bring her into
  // the third cell, column 1, with that step still under way.
  ticks(20, {Key::Up});
  EXPECT_EQ(lady().cellX, 1) << "over paper 1 and on";
  EXPECT_EQ(lady().papers, 2);
  EXPECT_EQ(lady().score, 1000);
}
