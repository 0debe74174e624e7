// In the page, SDL's wait would poll for events every millisecond, each poll a return to the
// browser and back. The browser queues the player's keys while the game sleeps, so the game
// sleeps until its next timer (or the wait's end) in one go and takes the events then: they
// reach the game before that timer fires, as on the desktop, where the keys are read on the
// timers too.
#include <SDL.h>
#include <emscripten.h>

#include "platform/window/EventWait.h"

bool waitForEvent(SDL_Event& event, int ms) {
  if (SDL_PollEvent(&event) != 0) return true;
  if (ms <= 0) return false;
  emscripten_sleep(static_cast<unsigned>(ms));
  return SDL_PollEvent(&event) != 0;
}
