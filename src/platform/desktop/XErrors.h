#pragma once

// Under X11, an error the X server reports for one request (a window already gone when SDL
// sends it a wake-up at teardown, say) would end the program through Xlib's default handler,
// exit status 1. Installs a handler that says the first such error on standard error and goes
// on. Call before SDL's video starts: SDL keeps the handler it finds and puts it back just
// before it closes its X connections, where such late errors arrive. Does nothing without an
// X display or when another video driver was chosen.
void keepXErrorsNonFatal();
