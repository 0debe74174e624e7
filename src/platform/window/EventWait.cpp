/*
 * Waits inside SDL for a positive time, otherwise only polls.
 */
#include "platform/window/EventWait.h"

#include <SDL.h>

bool waitForEvent(SDL_Event& event, int ms) {
  return ms > 0 ? SDL_WaitEventTimeout(&event, ms) != 0 : SDL_PollEvent(&event) != 0;
}
