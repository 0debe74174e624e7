/*
 * Builds a base folder path from the environment, read anew on each call; HOME need only be
 * non-empty.
 */
#include "platform/files/XdgFolders.h"

#include <cstdlib>

std::string xdgBaseFolder(const char* variable, const char* underHome) {
  const char* base = std::getenv(variable);
  if (base && *base == '/') return base;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return std::string(home) + "/" + underHome;
}
