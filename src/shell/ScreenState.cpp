/*
 * Gives a screen state its enumerator's spelling as text; a value outside the listed cases yields
 * "unknown".
 */
#include "shell/ScreenState.h"

const char* screenStateName(ScreenState state) {
  switch (state) {
    case ssTitle: return "ssTitle";
    case ssIntro: return "ssIntro";
    case ssStageClear: return "ssStageClear";
    case ssEnding: return "ssEnding";
    case ssGameOver: return "ssGameOver";
    case ssContinue: return "ssContinue";
  }
  return "unknown";
}
