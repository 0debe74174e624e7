#pragma once

struct Options;

// The stage editor on options.editFile in a window of its own (--edit): returns the exit
// status (0; 1 when the file is no stage or there is no display; 3 when the
// --screenshot file cannot be written).
int startEditor(const Options& options);
