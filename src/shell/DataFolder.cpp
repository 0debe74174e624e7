/*
 * Works out where the game's data is read from and where screenshots go, from the command line,
 * the environment and the program's own path. The data search builds an ordered list of folders
 * and takes the first that has a dat folder in it. File system calls here report through an error
 * code instead of throwing, so a folder that cannot be examined counts as not there.
 */
#include "DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef PIMBROOK_SHARE_DIR
#define PIMBROOK_SHARE_DIR "/usr/local/share/pimbrook"
#endif

namespace fs = std::filesystem;

std::string executablePath() {
  std::error_code ec;
  // On Linux this link names the running program, whatever folder it was started from.
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::vector<std::string> dataFolderCandidates(const std::string& option, const std::string& executable) {
  if (!option.empty()) return {option};
  std::vector<std::string> list{"."};
  if (!executable.empty()) {
    // For /opt/game/bin/pimbrook the folders are /opt/game/bin/data, /opt/game/data and
    // /opt/game/share/pimbrook.
    fs::path dir = fs::path(executable).parent_path();
    list.push_back((dir / "data").string());
    list.push_back((dir.parent_path() / "data").string());
    // An installed game moved to another prefix: <prefix>/bin/pimbrook beside <prefix>/share.
    list.push_back((dir.parent_path() / "share" / "pimbrook").string());
  }
  list.push_back(PIMBROOK_SHARE_DIR);
  return list;
}

// A folder counts when it holds the stages' folder. With nothing found the working
// directory is used, so the missing pictures are named relative to it.
std::string findDataFolder(const std::string& option, const std::string& executable) {
  // A folder the player named is taken without looking for dat, so a mistyped one is not silently
  // replaced by another.
  if (!option.empty()) return option;
  for (const std::string& folder : dataFolderCandidates(option, executable)) {
    std::error_code ec;
    if (fs::is_directory(fs::path(folder) / "dat", ec)) return folder;
  }
  return ".";
}

namespace {
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

std::string screenshotFolder() {
  std::error_code ec;
  std::string home = environment("HOME");
  std::string pictures = environment("XDG_PICTURES_DIR");
  if (pictures.empty() && !home.empty() && fs::is_directory(fs::path(home) / "Pictures", ec))
    pictures = (fs::path(home) / "Pictures").string();
  // Tested again because XDG_PICTURES_DIR may name a folder that does not exist; the data folder
  // is used then.
  if (!pictures.empty() && fs::is_directory(pictures, ec)) return pictures;
  std::string dataHome = environment("XDG_DATA_HOME");
  if (dataHome.empty()) dataHome = home.empty() ? "." : (fs::path(home) / ".local" / "share").string();
  fs::path folder = fs::path(dataHome) / "pimbrook" / "screenshots";
  fs::create_directories(folder, ec);
  return folder.string();
}
