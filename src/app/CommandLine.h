#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Everything the command line can say. With no options the game plays as it always has.
struct Options {
  std::string dataFolder;
  int stage = 0;  // 0: start on the title
  std::string stageFile;
  std::optional<std::uint32_t> seed;
  bool headless = false;
  std::string keysFile;
  std::string recordFile;
  std::string highScoreFile;
  std::optional<std::int64_t> runMs;
  std::string dumpStateFile;
  std::string traceFile;
  std::string screenshotFile;
  int scale = 0;
  bool fullscreen = false;
  std::string soundfont;
  bool noSound = false;
  bool noMusic = false;
  bool pauseOnFocusLoss = false;
  bool asInAPage = false;  // the game never ends itself, as in the web page
  std::string editFile;  // set: the stage editor on this file (or set folder) instead of the game
  std::string stageSet;  // set: the game plays this stage set (a folder or an archive)
  std::string packSet;   // with stageSet: writes the set as this one archive and ends
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name. False with a one-line message naming the
// offending option or value.
bool parseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error);
const char* usageText();
