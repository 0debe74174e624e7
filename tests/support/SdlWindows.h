#pragma once
#include <SDL2/SDL.h>

#include <string>

// The window of this process with that title, among the first SDL window ids; null if none.
inline SDL_Window* windowTitled(const char* title) {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == title) return w;
  return nullptr;
}
