#pragma once
#include <cstdint>

class KeySource;

enum InputCommand : std::uint8_t {
  icLeft = 0, icRight = 1, icUp = 2, icDown = 3, icEscape = 4, icAction = 5, icNone = 6, icBackdrop = 7
};
const char* inputCommandName(InputCommand c);

// The keyboard as last polled: one command by a fixed priority, the command of the poll
// before, and Shift.
struct InputState {
  InputCommand command = icNone;
  InputCommand previous = icNone;
  std::uint8_t shift = 0;

  void reset() { command = icNone; previous = icNone; shift = 0; }
  InputCommand poll(const KeySource& keys);

  // The command, or when nothing is held now the one of the poll before (a key released
  // since the last poll still counts once).
  InputCommand effective() const { return command == icNone ? previous : command; }
  // The command only on the first poll that sees it.
  InputCommand newlyPressed() const { return previous == icNone ? command : icNone; }
  // Z or Space has just been let go.
  bool actionReleased() const { return command != icAction && previous == icAction; }
};
