#pragma once
#include <string>

// SIGINT, SIGTERM and SIGHUP (the terminal the game was started from closing) end the game in
// whatever state it is: a thread of its own takes them
// and asks the main loop to stop (the program then ends as when its window is closed, the
// files asked for on the command line written). Should the main thread not get there in
// time (a library call that does not return), the program ends at once; a second signal too.

// Call before any other thread starts, so that every thread leaves the signals to it. When the
// thread cannot start (no threads left to the user, no memory), the signals are left as they
// were, ending the program at once, and the reason comes back; empty when it started.
std::string watchStopSignals();
// The signal that asked the game to stop; 0 when none came.
int stopSignal();
