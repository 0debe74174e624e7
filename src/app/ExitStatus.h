#pragma once

// The program's exit statuses, as --help and the man page list them.
constexpr int ExitMissingResource = 1;   // no display, a missing picture, an unexpected error
constexpr int ExitBadCommandLine = 2;    // also a --keys file that cannot be read or parsed
constexpr int ExitOutputNotWritten = 3;  // --record, --dump-state, --trace, --screenshot, --help
constexpr int ExitStageNotRead = 4;      // a stage file that cannot be opened or read (after its box)
constexpr int ExitDisplayLost = 5;       // the X server went away under the window; files written
