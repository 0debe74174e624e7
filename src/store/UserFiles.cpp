/*
 * Builds the paths of kept files under the XDG folders, and makes, writes and reads them. Making
 * and writing report by text, where empty means success; reading returns a bool and puts its
 * reason in why. Without a base folder the path is empty, which readUserFile takes as an absent
 * file.
 */
#include "store/UserFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileBytes.h"
#include "platform/files/XdgFolders.h"

namespace {
std::string userFile(const char* variable, const char* underHome, const std::string& name) {
  const std::string folder = xdgBaseFolder(variable, underHome);
  return folder.empty() ? std::string() : folder + "/pimbrook/" + name;
}
}  // namespace

std::string userDataFile(const std::string& name) { return userFile("XDG_DATA_HOME", ".local/share", name); }
std::string userConfigFile(const std::string& name) { return userFile("XDG_CONFIG_HOME", ".config", name); }

std::string userFolderOf(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare name such as "a.conf" has no parent path, so the current folder stands in.
  return folder.empty() ? std::string(".") : folder.string();
}

std::string makeUserFolder(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // A folder that already exists leaves ec clear, so repeated calls succeed.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot make the folder " + folder.string() + ": " + ec.message();
  return {};
}

std::string writeUserFile(const std::string& path, const std::string& text) {
  std::string why = makeUserFolder(path);
  return why.empty() ? writeFileAtomically(path, text) : why;
}

std::string nothingKeptLine() {
  // One usable folder is enough to stay silent. The names only serve to build paths; no file is
  // touched.
  if (!userDataFile("high-score").empty() || !userConfigFile("settings.conf").empty()) return {};
  return "neither HOME nor XDG_DATA_HOME and XDG_CONFIG_HOME name a folder, so the high score and the "
         "settings are kept for this run only";
}

bool readUserFile(const std::string& path, std::string& text, std::size_t maxBytes, bool& absent,
                  std::string& why) {
  text.clear();
  struct stat info {};
  // Only ENOENT counts as absent. Another stat failure, such as a denied folder, goes on to the
  // reader, so it is not mistaken for a first run.
  absent = path.empty() || (::stat(path.c_str(), &info) != 0 && errno == ENOENT);
  return absent || readFileText(path, text, maxBytes, &why);
}
