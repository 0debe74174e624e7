#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Little helpers for the file encoders.
namespace art {

using Bytes = std::vector<std::uint8_t>;

inline void putLE(Bytes& b, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putBE(Bytes& b, std::uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putText(Bytes& b, const char* s) {
  while (*s) b.push_back(static_cast<std::uint8_t>(*s++));
}

// Writes the bytes, creating missing parent folders. Throws std::runtime_error on failure.
void saveBytes(const std::string& path, const Bytes& bytes);

}  // namespace art
