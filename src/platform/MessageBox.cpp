#include "MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "SdlWindowState.h"

namespace {
ShownMessage last;
bool headlessMode = false;
}  // namespace

void setMessageBoxHeadless(bool headless) { headlessMode = headless; }

const ShownMessage& lastMessage() { return last; }

void clearLastMessage() { last = ShownMessage{}; }

void showMessageBox(const std::string& text, const std::string& caption) {
  last.shown = true;
  last.caption = caption;
  last.text = text;
  // In front of the game window, which stays on top of everything else.
  if (!headlessMode &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), gameSdlWindow()) == 0)
    return;
  // No display (or headless on purpose): the player still gets the words.
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}
