#include "platform/files/GamePath.h"

#include <cstring>

namespace {
std::string& folderStorage() {
  static std::string folder = ".";
  return folder;
}
}  // namespace

void setDataFolder(const std::string& folder) {
  std::string f = folder.empty() ? std::string(".") : folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  folderStorage() = f;
}

const std::string& dataFolder() { return folderStorage(); }

// ".\bmp\Title.bmp" -> "<data>/bmp/Title.bmp". Case is kept: the data folder is generated
// with exactly the names the game uses.
std::string gamePath(const std::string& gameName) {
  std::string rel = gameName;
  for (char& c : rel)
    if (c == '\\') c = '/';
  if (!rel.empty() && rel[0] == '/') return rel;  // already a path of this system
  while (rel.size() >= 2 && rel[0] == '.' && rel[1] == '/') rel.erase(0, 2);
  const std::string& base = dataFolder();
  if (rel.empty()) return base;
  return base + "/" + rel;
}

const char* gameBaseName(const char* gameName) {
  if (!gameName) return "";
  const char* base = gameName;
  for (const char* p = gameName; *p; ++p)
    if (*p == '\\' || *p == '/') base = p + 1;
  return base;
}
