/* Preloaded into the game (LD_PRELOAD) by scripts/measure.sh: writes the wall-clock time at
 * which the first whole game frame (a 512 x 432 streaming texture update followed by a
 * present) reached the screen, as "first_frame_ns N" on one line, to the file named by
 * PIMBROOK_FIRST_FRAME_FILE (standard error when unset). The game itself is not changed.
 *
 * With PIMBROOK_PROBE_TIMELINE set it also prints to standard error how long the slow calls
 * of the start-up take (window, renderer, audio, music, fonts, pictures), in milliseconds
 * since the probe was loaded, to find where the time before the first frame goes. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int framePending;
static int reported;
static int timeline = -1;
static struct timespec loaded;

static long long nowNs(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

__attribute__((constructor)) static void probeLoaded(void) { clock_gettime(CLOCK_MONOTONIC, &loaded); }

static double sinceLoadMs(void) {
  long long start = (long long)loaded.tv_sec * 1000000000LL + loaded.tv_nsec;
  return (double)(nowNs(CLOCK_MONOTONIC) - start) / 1e6;
}

static void note(const char* what, double startedMs) {
  if (timeline < 0) timeline = getenv("PIMBROOK_PROBE_TIMELINE") != NULL;
  if (timeline) fprintf(stderr, "probe: %8.1f ms  %-22s took %7.1f ms\n", startedMs, what, sinceLoadMs() - startedMs);
}

#define REAL(name) \
  static void* real_##name; \
  if (!real_##name) real_##name = dlsym(RTLD_NEXT, #name)

/* Timed pass-through wrappers for the calls that can be slow at start-up. */
#define TIMED(ret, name, params, args, cast)              \
  ret name params {                                       \
    REAL(name);                                           \
    double started = sinceLoadMs();                       \
    ret result = ((ret(*) cast)real_##name) args;         \
    note(#name, started);                                 \
    return result;                                        \
  }

TIMED(int, SDL_InitSubSystem, (Uint32 flags), (flags), (Uint32))
TIMED(SDL_Window*, SDL_CreateWindow, (const char* t, int x, int y, int w, int h, Uint32 f), (t, x, y, w, h, f),
      (const char*, int, int, int, int, Uint32))
TIMED(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * w, int i, Uint32 f), (w, i, f), (SDL_Window*, int, Uint32))
TIMED(int, Mix_OpenAudio, (int f, Uint16 fmt, int ch, int cs), (f, fmt, ch, cs), (int, Uint16, int, int))
TIMED(int, Mix_Init, (int flags), (flags), (int))
TIMED(void*, Mix_LoadMUS, (const char* file), (file), (const char*))
TIMED(int, Mix_PlayMusic, (void* music, int loops), (music, loops), (void*, int))
TIMED(void*, TTF_OpenFont, (const char* file, int size), (file, size), (const char*, int))
TIMED(SDL_Surface*, SDL_LoadBMP_RW, (SDL_RWops * src, int freesrc), (src, freesrc), (SDL_RWops*, int))

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
  REAL(SDL_UpdateTexture);
  int access = 0, w = 0, h = 0;
  if (!reported && SDL_QueryTexture(texture, NULL, &access, &w, &h) == 0 &&
      access == SDL_TEXTUREACCESS_STREAMING && w == 512 && h == 432)
    framePending = 1;
  return ((int (*)(SDL_Texture*, const SDL_Rect*, const void*, int))real_SDL_UpdateTexture)(texture, rect, pixels,
                                                                                            pitch);
}

static void frameShown(void) {
  reported = 1;
  note("first frame shown", sinceLoadMs());
  const char* path = getenv("PIMBROOK_FIRST_FRAME_FILE");
  FILE* out = path && *path ? fopen(path, "w") : stderr;
  if (!out) return;
  fprintf(out, "first_frame_ns %lld\n", nowNs(CLOCK_REALTIME));
  if (out != stderr) fclose(out);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  REAL(SDL_RenderPresent);
  ((void (*)(SDL_Renderer*))real_SDL_RenderPresent)(renderer);
  if (framePending && !reported) frameShown();
}

/* Whether anything but black is on the surface: the window's first clear is not a frame. */
static int hasPicture(SDL_Surface* s) {
  if (!s || s->format->BytesPerPixel != 4) return s != NULL;
  for (int y = 0; y < s->h; y += 3) {
    const Uint32* row = (const Uint32*)((const Uint8*)s->pixels + (size_t)y * s->pitch);
    for (int x = 0; x < s->w; x += 3)
      if (row[x] & 0xFFFFFF) return 1;
  }
  return 0;
}

/* A window drawn without a renderer; the backdrop (named "BackGroundForm") is not the game. */
int SDL_UpdateWindowSurface(SDL_Window* window) {
  REAL(SDL_UpdateWindowSurface);
  int result = ((int (*)(SDL_Window*))real_SDL_UpdateWindowSurface)(window);
  const char* title = SDL_GetWindowTitle(window);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (!reported && w >= 512 && h >= 432 && !(title && strcmp(title, "BackGroundForm") == 0) &&
      hasPicture(SDL_GetWindowSurface(window)))
    frameShown();
  return result;
}
