#pragma once
union SDL_Event;

// Waits at most `ms` milliseconds for the next window event (0: does not wait); true when one
// came, in `event`. On the desktop SDL's own wait; the page's (platform/web) gives the browser
// the whole wait at once instead of SDL's millisecond polls.
bool waitForEvent(SDL_Event& event, int ms);
