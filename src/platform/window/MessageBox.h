#pragma once
#include <string>

// A message box with an OK button, drawn by the game itself: the caption on the window, the
// text, and under it `detail`, one line in English saying which file and why. The same words go
// to standard error, also when there is no display or the run is headless. Returns once the
// player has closed the box (Return, Escape, the OK button, the close box) or the program was
// asked to end (SIGTERM, SIGINT); the quit request is then left for the main loop to see.
// The last one shown is kept for the state dump.
void showMessageBox(const std::string& text, const std::string& caption, const std::string& detail = {});
struct ShownMessage { bool shown = false; std::string caption, text, detail; };
const ShownMessage& lastMessage();
void clearLastMessage();
void setMessageBoxHeadless(bool headless);
