// The screens run in the test process: title, backdrop, music, the continue menu sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FormFixture.h"
#include "game/actors/OfficeLady.h"
#include "game/graphics/KLoadBitmap.h"

TEST_F(FormTest, SetUpShowsTheTitleWithTheClientSizeAndCaption) {
  EXPECT_EQ(form->ClientWidth, 512);
  EXPECT_EQ(form->ClientHeight, 432);
  // With position 0, rfind can match only at the very start, so this checks the caption's
  // beginning and leaves whatever follows it free.
  EXPECT_EQ(form->Caption.rfind("Pimbrook!!\u3000Ver.+\u3000\u3000\u3000\u3000", 0), 0u);
  EXPECT_EQ(form->State, ssTitle);
  EXPECT_TRUE(form->Image2.Visible);
  EXPECT_FALSE(form->Image1.Visible);
  EXPECT_TRUE(form->Timer2.enabled());
  EXPECT_EQ(form->Timer2.interval(), 80);
  EXPECT_EQ(form->HighScore, 10000);
  // The band under the title: dark blue, with the silver line above it.
  EXPECT_EQ(form->Image2.Picture.pixelAt(5, 430), pixelFromColor(0x633F0C));
  EXPECT_EQ(form->Image2.Picture.pixelAt(5, 407), pixelFromColor(clSilver));
  // One row higher the title picture still has its own colour, so at this column the silver line
  // starts at row 407 and no higher.
  EXPECT_EQ(form->Image2.Picture.pixelAt(5, 406), Pixel(testdata::TitleRgb));
}

// The first checks compare addresses: the window has to get the very picture of the visible image,
// not an equal copy.
TEST_F(FormTest, WindowShowsTheTopPictureOrBlack) {
  EXPECT_EQ(&form->visiblePicture(), &form->Image2.Picture);
  form->Image2.Visible = false;
  form->Image1.Visible = true;
  EXPECT_EQ(&form->visiblePicture(), &form->Image1.Picture);
  form->Image1.Visible = false;
  // With both images hidden there is still a picture to read, and its pixel is 0.
  EXPECT_EQ(form->visiblePicture().pixelAt(100, 100), 0u);
}

TEST_F(FormTest, StartStageShowsTheFirstFrameAndWaitsInTheIntro) {
  form->StartStage();
  EXPECT_EQ(form->StageNumber, 1);
  EXPECT_EQ(form->State, ssIntro);
  EXPECT_EQ(form->Timer2.interval(), 100);
  EXPECT_TRUE(form->Image1.Visible);
  EXPECT_FALSE(form->Image2.Visible);
  ASSERT_NE(theActorList.player, nullptr);
  // The band behind the status bar is painted into the background once.
  EXPECT_EQ(form->BackgroundBitmap->pixelAt(2, 390), pixelFromColor(0x633F0C));
}

TEST_F(FormTest, MusicLoopsOnItsOwnEndAndAStopNeverRestartsIt) {
  EXPECT_TRUE(form->MediaPlayer1.isPlaying());
  // The title's music is already playing, so plays are counted from here and not from zero.
  int plays = form->MediaPlayer1.playCount();
  form->MediaPlayer1Notify(MediaNotify::Successful);  // the piece came to its end
  EXPECT_EQ(form->MediaPlayer1.playCount(), plays + 1);
  EXPECT_TRUE(form->MediaPlayer1.isPlaying());
  form->StopMusic();
  EXPECT_FALSE(form->MediaPlayer1.isPlaying());
  // Only Successful may start the piece again. After these three the count is still one above its
  // starting value, from the single repeat.
  for (MediaNotify n : {MediaNotify::Aborted, MediaNotify::Superseded, MediaNotify::Failure})
    form->MediaPlayer1Notify(n);
  EXPECT_FALSE(form->MediaPlayer1.isPlaying());
  EXPECT_EQ(form->MediaPlayer1.playCount(), plays + 1);
}

TEST_F(FormTest, F9HeldOnTheTitleTogglesOnEverySecondPoll) {
  keys.set(Key::F9, true);
  const bool expected[] = {false, false, true, true, false, false};
  for (int poll = 0; poll < 6; ++poll) {
    // The clock stops at 80, 160 and so on up to 480 ms, one title poll each. The backdrop changes
    // at 240 and 400 ms, and the poll after each change leaves it alone though the key stays down.
    runTo(80 * (poll + 1));
    EXPECT_EQ(backGround->visible(), expected[poll]) << poll;
  }
}

TEST_F(FormTest, ClosingWithTheContinueMenuOpenReleasesItsSheet) {
  form->ShowContinueMenu();
  ASSERT_NE(form->MenuFont, nullptr);
  EXPECT_EQ(form->State, ssContinue);
  EXPECT_EQ(form->MenuSelection, 0);
  form->Close();  // the close handler releases the open menu's sheet as well
  EXPECT_EQ(form->MenuFont, nullptr);
  EXPECT_EQ(theImageManager, nullptr);
  EXPECT_FALSE(window->isOpen());
}

TEST_F(FormTest, ShiftEscapeLeavesTheLastFrameOnScreen) {
  form->StartStage();
  keys.set(Key::Z, true);
  runTo(100);  // the first intro tick starts play
  keys.set(Key::Z, false);
  runTo(200);  // two play ticks
  // The pixels are copied out, because the pointer alone would show the picture as it is later and
  // the comparison below would compare it with itself.
  std::vector<Pixel> before(form->Image1.Picture.pixels(), form->Image1.Picture.pixels() + 512 * 432);
  keys.set(Key::Shift, true);
  keys.set(Key::Escape, true);
  runTo(250);
  EXPECT_EQ(form->State, ssStageClear);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), form->Image1.Picture.pixels()));
}
