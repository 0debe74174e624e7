/*
 * Reduces the held keys to one command per poll and keeps the command before it, so that a new
 * press or a release shows as a difference between the two.
 */
#include "game/world/Input.h"

#include "platform/input/Keys.h"

// One command per poll, by a fixed priority: Escape, F9, Z/Space, Left/Right, Up/X, Down.
InputCommand InputState::poll(const KeySource& keys) {
  // Must be saved before command is overwritten; the F9 test below reads it too.
  previous = command;
  if (keys.isDown(Key::Escape)) {
    command = icEscape;
  } else if (keys.isDown(Key::F9) && previous != icBackdrop) {
    // Held F9 gives the backdrop on every second poll only.
    command = icBackdrop;
  } else if (keys.isDown(Key::Z) || keys.isDown(Key::Space)) {
    // Also reached on the polls that skip a held F9.
    command = icAction;
  } else {
    bool left = keys.isDown(Key::Left);
    bool right = keys.isDown(Key::Right);
    bool up = keys.isDown(Key::Up) || keys.isDown(Key::X);
    bool down = keys.isDown(Key::Down);
    // Left and Right together cancel out and let Up or Down through, while Left with Up gives
    // icLeft.
    if (left && !right)
      command = icLeft;
    else if (right && !left)
      command = icRight;
    else if (up)
      command = icUp;
    else if (down)
      command = icDown;
    else
      command = icNone;
  }
  // Read outside the chain, so Shift can accompany any command.
  shift = keys.isDown(Key::Shift) ? 1 : 0;
  return command;
}

const char* inputCommandName(InputCommand c) {
  switch (c) {
    case icLeft:
      return "icLeft";
    case icRight:
      return "icRight";
    case icUp:
      return "icUp";
    case icDown:
      return "icDown";
    case icEscape:
      return "icEscape";
    case icAction:
      return "icAction";
    case icNone:
      return "icNone";
    case icBackdrop:
      return "icBackdrop";
  }
  return "?";
}
