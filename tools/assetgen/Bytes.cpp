/*
 * Writes a byte vector to a file, replacing what the file held before.
 */
#include "Bytes.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace art {

void saveBytes(const std::string& path, const Bytes& bytes) {
  std::filesystem::path p(path);
  // A bare file name has an empty parent path, which is no folder to create.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace art
