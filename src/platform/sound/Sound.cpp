#include "platform/sound/Sound.h"

#include "platform/files/GamePath.h"

namespace {
EffectBackend* currentBackend = nullptr;
}

EffectLog& effectLog() {
  static EffectLog log;
  return log;
}

void setEffectBackend(EffectBackend* backend) { currentBackend = backend; }

// The log keeps pointers to the base name inside the game's own string literal, so recording
// costs nothing. A null or empty name stops the effect, as the game's sound call does.
void playEffect(const char* gameName) {
  if (!gameName || !*gameName) {
    stopEffects();
    return;
  }
  effectLog().add(gameBaseName(gameName));
  if (currentBackend) currentBackend->play(gamePath(gameName));
}

void stopEffects() {
  if (currentBackend) currentBackend->stop();
}
