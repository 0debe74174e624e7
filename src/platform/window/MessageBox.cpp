#include "platform/window/MessageBox.h"

#include <cstdio>

#include "platform/window/MessageBoxPicture.h"

namespace {
ShownMessage last;
bool headlessMode = false;
}  // namespace

void setMessageBoxHeadless(bool headless) { headlessMode = headless; }

const ShownMessage& lastMessage() { return last; }

void clearLastMessage() { last = ShownMessage{}; }

void showMessageBox(const std::string& text, const std::string& caption, const std::string& detail) {
  last.shown = true;
  last.caption = caption;
  last.text = text;
  last.detail = detail;
  // Always on standard error too: a player who started the game from a terminal, or one
  // with no display, still gets the words.
  // Every line the program writes there starts with its name; the caption is the box's own.
  std::fprintf(stderr, "pimbrook: %s\n", text.c_str());
  if (!detail.empty()) std::fprintf(stderr, "pimbrook: %s\n", detail.c_str());
  std::fflush(stderr);
#ifdef __EMSCRIPTEN__
  // The page shows the game's lines on standard error beside the picture: a box drawn in the
  // canvas would only hide the game behind it.
  (void)headlessMode;
#else
  if (!headlessMode) runMessageWindow(MessageBoxPicture(caption, text, detail));
#endif
}
