/*
 * Builds the stage that a new stage file starts with: a walled room of 16 by 16 cells with four
 * papers, a shortcake, four tea pieces and the player facing up.
 */
#include "editor/StageEdit.h"
#include "stagefile/StageText.h"

namespace editor {

// Written in the stage text form, so the walls join as in the shipped stages.
stage::StageData newStage() {
  // A character used in the map needs its line in the legend above it.
  static const char* const text =
      "legend\n"
      "# wall\n"
      ". floor 0\n"
      "@ floor 0 player up\n"
      "0 floor 0 paper 0\n1 floor 0 paper 1\n2 floor 0 paper 2\n3 floor 0 paper 3\n"
      "s floor 0 shortcake 0\nx floor 0 tyaki 0\ny floor 0 tyaki 1\nz floor 0 tyaki 2\nu floor 0 yunomi 0\n"
      "map\n"
      "################\n"
      "#0............1#\n"
      "#..............#\n"
      "#..............#\n"
      "#.....x.y.z....#\n"
      "#..............#\n"
      "#.......s......#\n"
      "#..............#\n"
      "#.......u......#\n"
      "#..............#\n"
      "#..............#\n"
      "#.......@......#\n"
      "#..............#\n"
      "#2............3#\n"
      "#..............#\n"
      "################\n";
  return stage::parseText(text).stage;
}

}  // namespace editor
