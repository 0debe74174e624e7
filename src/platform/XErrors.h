#pragma once

// Under X11, an error the X server reports for one request (a window already gone when SDL
// sends it an event at teardown, say) would end the program through Xlib's default handler,
// exit status 1. Installs a handler that says the first such error on standard error and goes
// on. Does nothing when the video driver is not X11. Call after SDL's video has started.
void keepXErrorsNonFatal();
