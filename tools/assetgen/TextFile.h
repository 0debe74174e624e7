#pragma once
#include <map>
#include <string>
#include <vector>

// Reads the small readable source files in assets/: "[section]" headers and "key value..." lines,
// ';' starting a comment. Throws std::runtime_error naming the file and line on trouble.
namespace art {

std::string readText(const std::string& path);

struct KeyValues {
  std::map<std::string, std::string> values;
  std::string get(const std::string& key, const std::string& fallback = "") const;
  int getInt(const std::string& key, int fallback = 0) const;
  unsigned getHex(const std::string& key, unsigned fallback = 0) const;
  bool getBool(const std::string& key, bool fallback = false) const;
};

// Sections in file order.
std::vector<std::pair<std::string, KeyValues>> readSections(const std::string& path);

}  // namespace art
