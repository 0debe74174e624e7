#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What the stage editor is opened on (--edit) and how its window is shown.
struct EditorRun {
  std::string editFile;  // a stage file, or a set's folder (a name ending in '/' makes one)
  std::optional<std::uint32_t> seed;  // of its play tests
  int scale = 0;  // 0: the largest that fits
  bool fullscreen = false;
  bool noSound = false;
  bool noMusic = false;
  std::string soundfont;
  std::string screenshotFile;  // written with the last picture when the editor closes
};

// How the editor ended: closed by the player; failed (the file is no stage, no window, a
// missing picture); or closed with its screenshot not written.
enum class EditorEnd { Closed, Failed, ScreenshotNotWritten };

// The stage editor in a window of its own, until it closes.
EditorEnd runEditor(const EditorRun& run);
