#pragma once

struct Options;

// The stage editor on options.editFile in a window of its own (--edit): returns the exit
// status (0, or 1 when the file is no stage or there is no display).
int runEditor(const Options& options);
