#pragma once
#include <string>
#include <vector>

#include "platform/picture/Bitmap.h"
#include "platform/picture/Rect.h"

// The picture of a message box: the text (one line per '\n'), the detail line under it in a
// smaller face, and an OK button. Drawn with the game's own text rendering, so a Japanese text
// shows as it does in the game, whatever fonts the X server has.
class MessageBoxPicture {
 public:
  static constexpr TColor Face = 0xF0F0F0;
  static constexpr TColor DetailColor = 0x404040;
  static constexpr int Margin = 24;
  static constexpr int MinWidth = 300;
  static constexpr int MaxWidth = 1000;
  static TFont textFont();
  static TFont detailFont();

  MessageBoxPicture(const std::string& caption, const std::string& text, const std::string& detail);
  MessageBoxPicture(const MessageBoxPicture&) = delete;
  MessageBoxPicture& operator=(const MessageBoxPicture&) = delete;

  const std::string& caption() const { return caption_; }
  const TBitmap& picture() const { return picture_; }
  const TRect& okButton() const { return okButton_; }
  // Where the text's first line was drawn (its top-left corner).
  int textLeft() const { return Margin; }
  int textTop() const { return Margin; }

 private:
  std::string caption_;
  TBitmap picture_;
  TRect okButton_;
};

// Shows the box in a small window of its own, in front of the game window, until the player
// closes it or the program is asked to end. False when no window could be opened.
bool runMessageWindow(const MessageBoxPicture& box);
