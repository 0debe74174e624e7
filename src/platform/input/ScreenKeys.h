#pragma once
#include <string>

// Keyboard keys the screens and the window keep for themselves, which no key of play may take:
// what the key does there ("opens the help"), or empty for a key play may have. F9 is the
// backdrop's own key of play, so it is kept only from the other actions.
std::string screenUseOf(int scancode, bool forBackdrop);
