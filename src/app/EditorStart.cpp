/*
 * Checks that there is a display, copies the options the editor uses into an EditorRun, and turns
 * the way the editor ended into the program's exit status.
 */
#include "app/EditorStart.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "editor/EditorRun.h"
#include "app/GameRun.h"

int startEditor(const Options& options) {
  if (!displayAvailable()) {
    std::fprintf(stderr, "pimbrook: no display to open the stage editor on\n");
    return ExitMissingResource;
  }
  EditorRun run;
  run.editFile = options.editFile;
  run.seed = options.seed;
  run.scale = options.scale;
  run.fullscreen = options.fullscreen;
  run.noSound = options.noSound;
  run.noMusic = options.noMusic;
  run.soundfont = options.soundfont;
  run.screenshotFile = options.screenshotFile;
  switch (runEditor(run)) {
    case EditorEnd::Closed: return 0;
    case EditorEnd::ScreenshotNotWritten: return ExitOutputNotWritten;
    case EditorEnd::Failed: break;
  }
  // Failed breaks out to here and so ends with the same status as a missing display.
  return ExitMissingResource;
}
