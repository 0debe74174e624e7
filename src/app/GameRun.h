#pragma once
#include <string>

#include "shell/StageSource.h"

struct Options;
class KeyTimeline;

// The stages a game run plays: the data folder's (stage 1 perhaps from --stage-file) or a
// set's, with the set's title.
struct PlayedStages {
  StageSource stages;
  std::string setTitle;
};

// The game in its window (or headless) until it ends: returns the exit status.
int playGame(const Options& options, const KeyTimeline& timeline, const PlayedStages& played);

// A window needs a display server; without one, say so rather than run in an invisible
// window. A video driver chosen by hand (SDL_VIDEODRIVER) is left to the player.
bool displayAvailable();
