/* Preloaded into the game (LD_PRELOAD) by scripts/measure.sh: writes the wall-clock time at
 * which the first whole game frame (a 512 x 432 streaming texture update followed by a
 * present) reached the screen, as "first_frame_ns N" on one line, to the file named by
 * PIMBROOK_FIRST_FRAME_FILE (standard error when unset). The game itself is not changed. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int framePending;
static int reported;

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
  static int (*real)(SDL_Texture*, const SDL_Rect*, const void*, int);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateTexture");
  int access = 0, w = 0, h = 0;
  if (!reported && SDL_QueryTexture(texture, NULL, &access, &w, &h) == 0 &&
      access == SDL_TEXTUREACCESS_STREAMING && w == 512 && h == 432)
    framePending = 1;
  return real(texture, rect, pixels, pitch);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  if (!framePending || reported) return;
  reported = 1;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  long long ns = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
  const char* path = getenv("PIMBROOK_FIRST_FRAME_FILE");
  FILE* out = path && *path ? fopen(path, "w") : stderr;
  if (!out) return;
  fprintf(out, "first_frame_ns %lld\n", ns);
  if (out != stderr) fclose(out);
}
