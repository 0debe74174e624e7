#pragma once

// Under X11, an error the X server reports for one request (a window already gone when SDL
// sends it a wake-up at teardown, say) would end the program through Xlib's default handler,
// exit status 1. Installs a handler that says the first such error on standard error and goes
// on. Call before SDL's video starts: SDL keeps the handler it finds and puts it back just
// before it closes its X connections, where such late errors arrive. Does nothing without an
// X display or when another video driver was chosen.
//
// The connection itself lost (the X server ended) would also end the program at once, with
// no file written. Instead it is said once, the connection is left dead (Xlib's calls on it
// return at once from then on) and the main loop is asked to stop, as at a close: the program
// ends as usual, writing its files, and displayLost() tells it to end with its own status.
void keepXErrorsNonFatal();
// Xlib asks each connection what to do where it would end the program: call with the first
// window, whose connection SDL's video shares.
struct SDL_Window;
void surviveDisplayLoss(SDL_Window* window);
// True once the X server went away under a window of ours.
bool displayLost();
