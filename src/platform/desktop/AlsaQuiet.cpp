#include "platform/desktop/AlsaQuiet.h"

#include <dlfcn.h>

namespace {
// libasound's error handler: file, line, function, error number, then a printf format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(AlsaErrorHandler);

void saysNothing(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

// The handle is kept for the whole run: SDL opens and closes the library itself, and the
// handler must stay set for as long as SDL may load it.
void quietAlsaLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&saysNothing);
}
