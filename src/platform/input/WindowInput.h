#pragma once

// What the player does in the window besides holding the keys the game polls: key presses with
// their modifiers, and the mouse in picture pixels. The stage editor reads these; the game
// itself never does.
enum class InputKey { Other, Left, Right, Up, Down, Tab, Escape, Return, Space, Delete, F5, R, S, Y, Z };

struct WindowInput {
  enum class Type { KeyDown, MouseDown, MouseMove, Wheel };
  Type type = Type::KeyDown;
  InputKey key = InputKey::Other;
  bool repeat = false;  // a held key's repeated press
  bool ctrl = false, shift = false;
  int x = 0, y = 0;  // the mouse in picture pixels (outside the picture: beyond its edges)
  int button = 0;    // 1 left, 2 middle, 3 right
  int wheel = 0;     // wheel steps, positive away from the player
};
