/*
 * Finds the folder the game reads its pictures, sounds and stages from, and the folder its
 * screenshots go to. The data search lists candidate folders in order of preference and takes the
 * first that holds the whole data set, tested file by file. The screenshot search is separate: it
 * takes a pictures folder that exists, or else falls back to one under the user's data folder.
 * Tests on the file system pass an error_code, so a folder that cannot be looked at counts as
 * absent instead of throwing.
 */
#include "store/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files/XdgFolders.h"
#include "store/UserDirs.h"

#ifndef PIMBROOK_SHARE_DIR
#define PIMBROOK_SHARE_DIR "/usr/local/share/pimbrook"
#endif

namespace fs = std::filesystem;

// /proc/self/exe is Linux's link to the running program. Where it cannot be read the result is
// empty, which drops the three candidates derived from it.
std::string executablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::vector<std::string> dataFolderCandidates(const std::string& option, const std::string& executable) {
  if (!option.empty()) return {option};
  std::vector<std::string> list{"."};
  if (!executable.empty()) {
    // For /opt/game/bin/pimbrook, dir is /opt/game/bin, so the candidates are /opt/game/bin/data,
    // /opt/game/data and /opt/game/share/pimbrook.
    fs::path dir = fs::path(executable).parent_path();
    list.push_back((dir / "data").string());
    list.push_back((dir.parent_path() / "data").string());
    // An installed game moved to another prefix: <prefix>/bin/pimbrook beside <prefix>/share.
    list.push_back((dir.parent_path() / "share" / "pimbrook").string());
  }
  list.push_back(PIMBROOK_SHARE_DIR);
  return list;
}

const std::vector<std::string>& dataSetFiles() {
  // Built once, on the first call, so the reference handed out stays good for later calls.
  static const std::vector<std::string> files = [] {
    std::vector<std::string> list{"bmp/ZelkChips1.bmp", "bmp/ZelkChips2.bmp", "bmp/Title.bmp",
                                  "bmp/StageClear.bmp", "bmp/GameOver.bmp",   "bmp/Ending.bmp",
                                  "bmp/select_font.bmp", "bmp/spot.bmp",      "bmp/heart.bmp",
                                  "bmp/TimeFont.bmp",   "mid/bgm.mid"};
    for (const char* sound : {"Chime.wav", "DECIDE.WAV", "ItemGet.wav", "ItemGet2.wav", "ItemSet.wav",
                              "OL_scream.wav", "SELECT.WAV", "crush.wav", "crush2.wav", "ending.wav",
                              "gameover.wav", "scoreUP.wav", "stClear.wav"})
      list.push_back(std::string("wav/") + sound);
    // The 0 is part of the fixed text, so this naming holds for one-digit numbers only.
    for (int n = 1; n <= 8; ++n) list.push_back("dat/ZelkMap0" + std::to_string(n) + ".dat");
    return list;
  }();
  return files;
}

std::string firstMissingDataFile(const std::string& folder) {
  for (const std::string& file : dataSetFiles()) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(folder) / file, ec)) return file;
  }
  return {};
}

// A folder counts only when it holds every file the game opens: a stray dat/ in the working
// folder (a launcher started in a home folder) must not hide the installed data.
std::string findDataFolder(const std::string& option, const std::string& executable) {
  // A folder given by option is returned without the completeness test; firstMissingDataFile()
  // tells what it lacks.
  if (!option.empty()) return option;
  for (const std::string& folder : dataFolderCandidates(option, executable))
    if (firstMissingDataFile(folder).empty()) return folder;
  return {};
}

namespace {
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  // A std::string must not be built from the null pointer getenv() gives for an unset name.
  return value ? value : "";
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}
}  // namespace

std::string screenshotFolder() {
  const std::string folder = screenshotFolderName();
  std::error_code ec;
  // The error is dropped here: the name is returned either way, and a folder that could not be
  // made shows when the picture is written.
  fs::create_directories(folder, ec);
  return folder;
}

std::string screenshotFolderName() {
  std::string home = environment("HOME");
  for (const std::string& pictures :
       {environment("XDG_PICTURES_DIR"), userPicturesFolder(),
        home.empty() ? std::string() : (fs::path(home) / "Pictures").string()}) {
    // Sources that gave nothing are empty strings, which isFolder() turns down.
    if (isFolder(pictures)) return pictures;
  }
  std::string dataHome = xdgBaseFolder("XDG_DATA_HOME", ".local/share");
  if (dataHome.empty()) dataHome = ".";
  return (fs::path(dataHome) / "pimbrook" / "screenshots").string();
}
