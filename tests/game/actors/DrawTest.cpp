// Drawing a character so that what stands nearer to the viewer stays in front of it. The test
// sheets fill every half-chip with one colour, so one pixel tells which picture lies on top.
#include "ActorWorld.h"
#include "game/graphics/ImageManager.h"

// Expected colours are never written down: each object is painted alone on an empty bitmap and the
// same pixel is compared with the composed picture. The drawing state is set by hand, with the
// cell at the destination and the pixels still on the way.
class Draw : public ActorWorld {
 protected:
  // The colour an object alone paints at (x, y).
  template <class Paint>
  static Pixel paintedAt(int x, int y, Paint paint) {
    // A new bitmap for each call keeps the background wherever the object paints nothing.
    TBitmap scratch(512, 432);
    paint(&scratch);
    return scratch.pixelAt(x, y);
  }
  Pixel tileUpperAt(int cellX, int cellY, int x, int y) {
    return paintedAt(x, y, [&](TBitmap* b) { theStageMap.drawUpperHalfAt(cellX, cellY, b); });
  }
  Pixel ladyChipAt(int x, int y) {
    return paintedAt(x, y, [&](TBitmap* b) { drawChip(lady().images, b, lady().pixelX, lady().pixelY, lady().chip); });
  }
};

TEST_F(Draw, StandingRepaintsTheTileAndItemBelowOverTheLowerHalf) {
  load({"######", "#.P$.#", "#.#$.#", "######"});
  // Cells are 32 by 24 pixels, so x 70 lies in column 2, y 30 in her own row and y 50 in the row
  // below, into which her lower half hangs.
  lady().drawStanding(&frame);
  EXPECT_EQ(frame.pixelAt(70, 30), ladyChipAt(70, 30)) << "her upper half";
  EXPECT_EQ(frame.pixelAt(70, 50), tileUpperAt(2, 2, 70, 50)) << "the desk below covers her legs";
  EXPECT_NE(frame.pixelAt(70, 50), ladyChipAt(70, 50));

  // The item case is drawn on a bitmap of its own, so nothing from the first picture can be
  // mistaken for it. Here x 100 lies in column 3.
  TBitmap second(512, 432);
  lady().placeAt(3, 1, 1);
  lady().drawStanding(&second);
  Item* item = theItemMap.itemAt(3, 2);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(second.pixelAt(100, 50), paintedAt(100, 50, [&](TBitmap* b) { item->drawUpperHalf(b); }))
      << "the item below is repainted over her";
}

TEST_F(Draw, MovingSidewaysRepairsBelowBothColumns) {
  load({"######", "#P...#", "##.#.#", "######"});
  // Half-way from (1, 1) to (2, 1): the chip straddles columns 1 and 2.
  lady().facing = 0;
  lady().cellX = 2;
  lady().pixelX = 48;
  // At pixel 48 her chip covers x 48 to 79, so x 50 is still in column 1, above the desk, and x 70
  // is in column 2, above open floor.
  lady().drawMoving(&frame);
  EXPECT_EQ(frame.pixelAt(50, 50), tileUpperAt(1, 2, 50, 50)) << "below the cell she leaves";
  EXPECT_EQ(frame.pixelAt(70, 50), ladyChipAt(70, 50)) << "floor below the destination paints nothing";
  EXPECT_EQ(frame.pixelAt(70, 30), ladyChipAt(70, 30));
}

TEST_F(Draw, MovingUpRepairsTwoRowsDown) {
  load({"######", "#....#", "#.P..#", "#.#..#", "######"});
  // Half-way from (2, 2) up to (2, 1): the chip reaches into row 3.
  lady().facing = 3;
  lady().cellY = 1;
  lady().pixelY = 36;
  // At y 36 the chip of 48 pixels ends at y 83, inside row 3, which starts at y 72. That row is
  // two below the destination row 1, so repairing just the next row would leave her feet on the
  // desk.
  lady().drawMoving(&frame);
  EXPECT_EQ(frame.pixelAt(70, 80), tileUpperAt(2, 3, 70, 80)) << "the desk two rows below";
  EXPECT_EQ(frame.pixelAt(70, 60), ladyChipAt(70, 60));
}

TEST_F(Draw, MovingDownRepairsOnlyTheRowBelowTheDestination) {
  load({"######", "#.P..#", "#....#", "#.#..#", "#.#..#", "######"});
  lady().facing = 1;
  lady().cellY = 2;
  lady().pixelY = 36;
  TBitmap picture(512, 432);
  // The pixels are the same as in the upward move, but the destination is now row 2, so row 3 is
  // the next one down. The desk in row 4, at y 100, must not be painted, since her chip does not
  // reach it.
  lady().drawMoving(&picture);
  EXPECT_EQ(picture.pixelAt(70, 80), tileUpperAt(2, 3, 70, 80));
  EXPECT_NE(picture.pixelAt(70, 80), ladyChipAt(70, 80));
  EXPECT_EQ(picture.pixelAt(70, 100), TBitmap(512, 432).pixelAt(70, 100)) << "two rows down is left alone";
}

TEST_F(Draw, HerUpperHalfIsRepaintedOnlyWithAnActorInTheRowBehind) {
  struct Case { const char* rowAbove; int blink; bool repainted; };
  // She stands in column 3, and an enemy in column 2, 3 or 4 of the row above is enough. An odd
  // blink count hides her, so then nothing is repainted even with an enemy there.
  const Case cases[] = {
      {"#.W..#", 0, true}, {"#..W.#", 0, true}, {"#...W#", 0, true},
      {"#....#", 0, false}, {"#..W.#", 1, false}, {"#..W.#", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rowAbove << " blink " << c.blink);
    SetUp();
    load({"######", c.rowAbove, "#..P.#", "######"});
    lady().blinkTicks = c.blink;
    TBitmap picture(512, 432);
    lady().drawUpperHalf(&picture);
    if (c.repainted) {
      EXPECT_EQ(picture.pixelAt(100, 50), ladyChipAt(100, 50));
    } else {
      EXPECT_EQ(picture.pixelAt(100, 50), TBitmap(512, 432).pixelAt(100, 50));
    }
    TearDown();
  }
}
