#pragma once
// The store tests' files: a whole file's bytes, and a fresh empty folder of the test's own.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace storefiles {
inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::filesystem::path freshFolder(const char* name) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}
}  // namespace storefiles
