#pragma once
#include <string>

// A message box with an OK button. With no display the text goes to standard error.
// The last one shown is kept for the state dump.
void showMessageBox(const std::string& text, const std::string& caption);
struct ShownMessage { bool shown = false; std::string caption, text; };
const ShownMessage& lastMessage();
void clearLastMessage();
void setMessageBoxHeadless(bool headless);
