#pragma once
#include "shell/KeyPresses.h"
#include "platform/picture/Bitmap.h"

// The help, a few pages at the game's size (F1 on the title and while paused): the goal, the
// keys as this keyboard's layout labels them and the pad's buttons, the seven colleagues and
// what scores. Right, Down or PageDown turns to the next page, Left, Up or PageUp back; any
// other key or button (Escape too) leaves. The pages are drawn on a picture of their own, so
// whatever lay under them comes back as it was.
class HelpScreen {
 public:
  HelpScreen();
  void open();
  bool isOpen() const { return open_; }
  // One poll of the keys; the help closes itself when asked to.
  void poll(KeySource& keys);
  const TBitmap& picture() const { return picture_; }
  int page() const { return page_; }
  static constexpr int PageCount = 4;

 private:
  void draw();

  TBitmap picture_;
  KeyPresses presses_;
  int page_ = 0;
  bool open_ = false;
};
