// The tallies' numbers and the lines they draw.
#include <gtest/gtest.h>

#include "FormFixture.h"
#include "game/actors/OfficeLady.h"
#include "shell/TallyMath.h"

// Two minutes are 2400 ticks of 50 ms, and the bonus is 2400 minus the ticks, held at 0: 2399
// ticks still give 1, and 2401 give 0 instead of -1.
TEST(TallyMath, TimeBonusIsOnePointPerTickUnderTwoMinutes) {
  struct Case { int ticks, bonus; };
  for (Case c : {Case{0, 2400}, Case{1, 2399}, Case{2399, 1}, Case{2400, 0}, Case{2401, 0}, Case{30000, 0}})
    EXPECT_EQ(timeBonus(c.ticks), c.bonus) << c.ticks;
}

// A tick is 0.05 s, so odd counts end in a hundredth of five: 1225 ticks are 61.25 s and must show
// 61.3, where rounding half to even would show 61.2. 29999 ticks are 1499.95 s and carry over to
// 1500.0.
TEST(TallyMath, PlayTimeRoundsAHundredthOfFiveUp) {
  struct Case { int ticks; const char* line; };
  const Case cases[] = {
      {1235, "Time       61.8"}, {1225, "Time       61.3"}, {1234, "Time       61.7"}, {0, "Time       0.0"},
      {1, "Time       0.1"},     {3, "Time       0.2"},     {20, "Time       1.0"},     {29999, "Time       1500.0"},
      {30000, "Time       1500.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(playTimeLine(c.ticks), c.line) << c.ticks;
}

TEST(TallyMath, FiveDigitNumbersAreZeroPadded) {
  EXPECT_EQ(numberLine("Time Bonus %.5d", 1), "Time Bonus 00001");
  // The precision in %.5d is a least number of digits, so a six-digit score is printed whole.
  EXPECT_EQ(numberLine("Score      %.5d", 123456), "Score      123456");
  EXPECT_EQ(lifeBonus(3), 600);
  EXPECT_EQ(lifeBonus(1), 200);
}

namespace {
// Yellow text pixels (0x00FFFF as a colour) anywhere in the rows of one text line.
int yellowPixels(const TBitmap& picture, int top) {
  int n = 0;
  // Columns left of 130 are not looked at, so yellow there does not count.
  for (int y = top; y < top + 32; ++y)
    for (int x = 130; x < 512; ++x)
      if (picture.pixelAt(x, y) == pixelFromColor(clYellow)) ++n;
  return n;
}
}  // namespace

class FinalTally : public FormTest {
 protected:
  // Opens the game-over tally with a given score against the high score.
  void gameOverWith(int score, int highScore) {
    form->StageNumber = 0;
    // The stage is started first because the score is written into its player.
    form->StartStage();
    theActorList.player->score = score;
    form->HighScore = highScore;
    form->ShowGameOver();
  }
};

TEST_F(FinalTally, EqualScoreShowsTheHighScoreYellowFromTheFirstStepAndRaisesNothing) {
  gameOverWith(10000, 10000);
  effectLog().clear();
  form->TallyFinal();  // step 0
  EXPECT_GT(yellowPixels(form->Image2.Picture, 248), 0);
  form->TallyFinal();  // step 1
  // Cleared again so that the count below covers step 2 alone, whatever the earlier steps played.
  effectLog().clear();
  form->TallyFinal();  // step 2: not raised, no sound
  EXPECT_EQ(effectLog().count(), 0);
  EXPECT_EQ(form->HighScore, 10000);
}

TEST_F(FinalTally, HigherScoreShowsTheOldOneWhiteThenTheNewOneYellow) {
  gameOverWith(12345, 10000);
  form->TallyFinal();
  form->TallyFinal();
  // Steps 0 and 1 leave the line without yellow. Step 2 raises 10000 to 12345, plays the sound and
  // turns it yellow.
  EXPECT_EQ(yellowPixels(form->Image2.Picture, 248), 0);
  effectLog().clear();
  form->TallyFinal();  // step 2
  EXPECT_TRUE(soundWas("scoreUP.wav"));
  EXPECT_EQ(form->HighScore, 12345);
  EXPECT_GT(yellowPixels(form->Image2.Picture, 248), 0);
}

TEST_F(FinalTally, LowerScoreNeverTouchesTheHighScoreAndEndsAfterSixSteps) {
  gameOverWith(500, 10000);
  for (int step = 0; step < 6; ++step) EXPECT_FALSE(form->TallyFinal()) << step;
  // The seventh call is the first to return true, and it also puts the step back to 0.
  EXPECT_TRUE(form->TallyFinal());
  EXPECT_EQ(form->HighScore, 10000);
  EXPECT_EQ(yellowPixels(form->Image2.Picture, 248), 0);
  EXPECT_EQ(form->FinalTallyStep, 0);  // ready for the next tally
}

class StageTallyInProcess : public FormTest {};

TEST_F(StageTallyInProcess, BonusesGoIntoThePlayersScore) {
  struct Case { int ticks, life, score, expected; };
  // The first case adds 1 for time (2400 - 2399) and 600 for three lives to 100, giving 701. The
  // last adds 2300 and 400 to 50, giving 2750.
  for (Case c : {Case{2399, 3, 100, 100 + 1 + 600}, Case{2400, 1, 0, 200}, Case{100, 2, 50, 50 + 2300 + 400}}) {
    form->StageNumber = 0;
    form->StartStage();
    TickCount = c.ticks;
    theActorList.player->life = c.life;
    theActorList.player->score = c.score;
    form->ClearStage();
    for (int step = 0; step < 6; ++step) ASSERT_FALSE(form->TallyStage());
    ASSERT_TRUE(form->TallyStage());
    EXPECT_EQ(theActorList.player->score, c.expected) << c.ticks;
    EXPECT_EQ(form->CarriedScore, c.expected);
    // All cases run on one form, so the step must be back at 0 for the next case to count its own
    // six unfinished steps.
    EXPECT_EQ(form->StageTallyStep, 0);
  }
}
