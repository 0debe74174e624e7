/*
 * Turns small text files into ordered sections of key and value strings. readSections loads the
 * whole file, cuts comments, and stores each value under the latest header; the KeyValues getters
 * convert the text only when asked, so a malformed number shows up at the lookup and not at the
 * reading.
 */
#include "TextFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace art {

std::string readText(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string KeyValues::get(const std::string& key, const std::string& fallback) const {
  auto it = values.find(key);
  return it == values.end() ? fallback : it->second;
}

int KeyValues::getInt(const std::string& key, int fallback) const {
  auto it = values.find(key);
  // The fallback covers a missing key only; text without a leading number makes std::stoi throw.
  return it == values.end() ? fallback : std::stoi(it->second);
}

unsigned KeyValues::getHex(const std::string& key, unsigned fallback) const {
  auto it = values.find(key);
  return it == values.end() ? fallback : static_cast<unsigned>(std::stoul(it->second, nullptr, 16));
}

bool KeyValues::getBool(const std::string& key, bool fallback) const {
  auto it = values.find(key);
  // Any other word that is present means false, even when the fallback is true.
  return it == values.end() ? fallback : (it->second == "yes" || it->second == "true" || it->second == "1");
}

std::vector<std::pair<std::string, KeyValues>> readSections(const std::string& path) {
  std::istringstream in(readText(path));
  std::vector<std::pair<std::string, KeyValues>> out;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (auto c = line.find(';'); c != std::string::npos) line.erase(c);
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    if (key.front() == '[') {
      // The header must be one word, as reading stops at a space: "[a b]" arrives as "[a" and
      // throws.
      if (key.back() != ']') throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": bad section header");
      out.emplace_back(key.substr(1, key.size() - 2), KeyValues{});
      continue;
    }
    if (out.empty()) throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": value before any section");
    std::string rest;
    std::getline(words >> std::ws, rest);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    // A repeated key overwrites the earlier value, whereas a repeated section gets its own entry.
    // A key alone on its line stores an empty string.
    out.back().second.values[key] = rest;
  }
  return out;
}

}  // namespace art
