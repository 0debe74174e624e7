#include "app/Program.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/CommandLine.h"
#include "app/EditorStart.h"
#include "app/ExitStatus.h"
#include "app/GameRun.h"
#include "app/StageSetRun.h"
#include "platform/StopSignals.h"
#include "platform/desktop/XErrors.h"
#include "platform/files/GamePath.h"
#include "platform/files/StaleTemporaries.h"
#include "platform/input/Keys.h"
#include "platform/sound/TuneCache.h"
#include "store/DataFolder.h"
#include "store/UserFiles.h"

#ifndef PIMBROOK_VERSION
#define PIMBROOK_VERSION "1.0.0"
#endif

namespace {

// A --data folder that is not there, or no complete data folder anywhere: said in words a
// player can act on, before anything starts.
std::string dataFolderProblem(const std::string& option, const std::string& found) {
  std::error_code ec;
  if (!option.empty() && !std::filesystem::is_directory(option, ec))
    return "--data " + option + ": the folder is missing";
  // A folder with none of the data set's folders was named by mistake (a home folder, the
  // source tree); one with some of them runs and names what it lacks when it needs it.
  if (!option.empty()) {
    bool any = false;
    for (const char* part : {"bmp", "wav", "mid", "dat"}) any = any || std::filesystem::is_directory(option + "/" + part, ec);
    if (!any)
      return "--data " + option + " is not a data folder: looked in " + option +
             " for bmp/, wav/, mid/ and dat/ and found none of them";
  }
  if (!found.empty()) return {};
  std::string looked;
  for (const std::string& candidate : dataFolderCandidates(option, executablePath()))
    looked += (looked.empty() ? "" : ", ") + candidate;
  return "no data folder found: none of " + looked +
         " holds the whole data set (bmp/, wav/, mid/, dat/); name one with --data DIR";
}

// What went to standard output (the help, the version) could not be written: a full disk is
// a failure, not a success.
int printedWhole(const char* what) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "pimbrook: cannot write %s: %s\n", what, std::strerror(errno));
  return ExitOutputNotWritten;
}

// The command line read, or the exit status of a bad one, the help or the version.
int readCommandLine(const std::vector<std::string>& args, Options& options) {
  std::string error;
  if (!parseCommandLine(args, options, error)) {
    std::fprintf(stderr, "pimbrook: %s\n", error.c_str());
    return ExitBadCommandLine;
  }
  if (options.help) {
    std::fputs(usageText(), stdout);
    return printedWhole("the help");
  }
  if (options.version) {
    std::printf("pimbrook %s\n", PIMBROOK_VERSION);
    return printedWhole("the version");
  }
  return -1;
}

// The --keys timeline read. A recording names the seed and first stage it was made with; the
// command line wins.
int readTimeline(Options& options, KeyTimeline& timeline) {
  std::string error;
  if (!options.keysFile.empty() && !timeline.loadFile(options.keysFile, error)) {
    std::fprintf(stderr, "pimbrook: --keys: %s\n", error.c_str());
    return ExitBadCommandLine;
  }
  if (timeline.hasRecordedStart()) {
    if (!options.seed) options.seed = timeline.recordedSeed();
    if (options.stage == 0 && options.stageFile.empty()) options.stage = timeline.recordedStage();
  }
  return -1;
}

int useDataFolder(const Options& options) {
  std::string folder = findDataFolder(options.dataFolder, executablePath());
  if (std::string problem = dataFolderProblem(options.dataFolder, folder); !problem.empty()) {
    std::fprintf(stderr, "pimbrook: %s\n", problem.c_str());
    return ExitMissingResource;
  }
  setDataFolder(folder);
  return -1;
}

// A write cut short by kill -9 or a power cut leaves the atomic writer's temporary file; each
// start removes those no running game holds from the folders this run may write: the kept
// files' folders, the tune cache's and the pictures' (window runs and the editor only; a headless
// run keeps nothing) and those of the files asked for.
void removeLeftTemporaries(const Options& options) {
  std::vector<std::string> files = {options.recordFile, options.dumpStateFile, options.traceFile,
                                    options.screenshotFile, options.packSet, options.editFile, options.highScoreFile};
  if (!options.headless) {
    files.push_back(userConfigFile("settings.conf"));
    files.push_back(userDataFile("high-score"));
  }
  std::vector<std::string> folders;
  if (!options.headless) {
    // The tune kept rendered (6.7 MB a temporary file) and the F12 pictures.
#ifndef __EMSCRIPTEN__  // the page renders no tune to a file: it has no tune cache
    if (const std::string cache = tunecache::cacheFolder(); !cache.empty()) folders.push_back(cache);
#endif
    folders.push_back(screenshotFolderName());
  }
  for (const std::string& file : files) {
    if (file.empty()) continue;
    std::error_code ec;
    // --edit FOLDER edits a set: its files are written inside it.
    const bool isFolder = file == options.editFile && std::filesystem::is_directory(file, ec);
    const std::string folder = isFolder ? file : userFolderOf(file);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  for (const std::string& folder : folders) removeStaleTemporaries(folder);
}

// Each step returns -1 to go on, or the exit status the program ends with.
int runGame(const std::vector<std::string>& args) {
  Options options;
  if (int status = readCommandLine(args, options); status >= 0) return status;
  removeLeftTemporaries(options);
  KeyTimeline timeline;
  if (int status = readTimeline(options, timeline); status >= 0) return status;
  if (int status = useDataFolder(options); status >= 0) return status;
  PlayedStages played;
  played.stages = options.stageFile.empty() ? StageSource() : StageSource::firstFromFile(options.stageFile);
  if (int status = prepareStageSet(options, played.stages, played.setTitle); status >= 0) return status;
  if (!options.editFile.empty()) return startEditor(options);
  return playGame(options, timeline, played);
}
}  // namespace

// Nothing a file or the system does may abort the program: whatever is thrown ends it with
// one line and exit status 1. A stop signal ends it as closing the window does.
int runProgram(const std::vector<std::string>& args) {
  // A trace into a pipe whose reader went away fails its write (said, exit 3) instead of
  // killing the program on the spot.
  std::signal(SIGPIPE, SIG_IGN);
  int status;
  try {
    if (std::string why = watchStopSignals(); !why.empty())
      std::fprintf(stderr, "pimbrook: stop signals end the game at once, without its files (%s)\n", why.c_str());
    status = runGame(args);
    if (status == 0 && displayLost()) status = ExitDisplayLost;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pimbrook: unexpected error: %s\n", e.what());
    status = ExitMissingResource;
  } catch (...) {
    std::fprintf(stderr, "pimbrook: unexpected error\n");
    status = ExitMissingResource;
  }
  return status;
}
