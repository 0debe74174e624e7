#pragma once

// What the player does in the window besides holding the keys the game polls: key presses with
// their modifiers, and the mouse in picture pixels. The stage editor reads these; the game
// itself never does.
enum class InputKey {
  Other, Left, Right, Up, Down, Tab, Escape, Return, Space, Delete, PageUp, PageDown, F1, F2, F5, F6, F7,
  A, C, D, F, I, N, P, Q, R, S, V, X, Y, Z
};

struct WindowInput {
  enum class Type { KeyDown, MouseDown, MouseUp, MouseMove, Wheel, Text };
  Type type = Type::KeyDown;
  InputKey key = InputKey::Other;
  bool repeat = false;  // a held key's repeated press
  bool ctrl = false, shift = false;
  int x = 0, y = 0;  // the mouse in picture pixels (outside the picture: beyond its edges)
  int button = 0;    // 1 left, 2 middle, 3 right (down and up)
  int held = 0;      // the buttons held while the mouse moves: bit 1 left, 2 middle, 4 right
  int wheel = 0;     // wheel steps, positive away from the player
  char text[32] = {};  // typed text (UTF-8), for Text
};
