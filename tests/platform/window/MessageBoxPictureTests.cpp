// The message box's picture: room for the text and the detail line, an OK button under them.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/MessageBoxPicture.h"

TEST(MessageBoxPicture, MakesRoomForItsLinesWithinItsBounds) {
  const std::string text = "ファイル読み込みエラーが発生しました。";
  // The same text goes into both boxes, so the extra height expected of the second can only come
  // from its detail line.
  MessageBoxPicture plain("Pimbrook  エラー", text, "");
  MessageBoxPicture detailed("Pimbrook  エラー", text, "cannot read the stage file /tmp/x.dat: it is cut short");
  MessageBoxPicture twoLines("Pimbrook", text + "\n" + text, "");
  // Equality with the bounds further down shows the width is clamped: 400 letters would need more
  // than MaxWidth, and empty lines still get MinWidth.
  MessageBoxPicture tooLong("Pimbrook", "x", std::string(400, 'w'));
  MessageBoxPicture tiny("Pimbrook", "", "");

  EXPECT_EQ(plain.caption(), "Pimbrook  エラー");
  EXPECT_GT(detailed.picture().height(), plain.picture().height()) << "the detail line takes a row";
  EXPECT_GT(twoLines.picture().height(), plain.picture().height());
  EXPECT_EQ(tooLong.picture().width(), MessageBoxPicture::MaxWidth);
  EXPECT_EQ(tiny.picture().width(), MessageBoxPicture::MinWidth);
  for (const MessageBoxPicture* box : {&plain, &detailed, &twoLines, &tooLong, &tiny}) {
    const TRect ok = box->okButton();
    const TBitmap& pic = box->picture();
    EXPECT_GE(ok.left, 0);
    EXPECT_LE(ok.bottom, pic.height());
    // The margins may differ by one pixel because an odd remainder cannot be halved: 101 spare
    // pixels leave 50 and 51.
    EXPECT_NEAR(ok.left, pic.width() - ok.right, 1) << "centred";
    EXPECT_EQ(colorFromPixel(pic.pixelAt(2, 2)), MessageBoxPicture::Face);
    EXPECT_NE(colorFromPixel(pic.pixelAt(ok.left, ok.top)), MessageBoxPicture::Face) << "the button's frame";
  }
}
