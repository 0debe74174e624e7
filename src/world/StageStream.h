#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The open stage file, read strictly in sequence. Also built from bytes in memory (tests,
// fuzzing) and able to collect written bytes (saveTo).
class StageStream {
 public:
  StageStream() = default;
  explicit StageStream(std::vector<std::uint8_t> bytes);
  ~StageStream();
  StageStream(const StageStream&) = delete;
  StageStream& operator=(const StageStream&) = delete;

  bool open(const std::string& path);  // false when the file cannot be opened
  void close();
  bool isOpen() const;

  // Reads exactly n bytes; false (and nothing consumed that matters) when fewer remain.
  bool read(void* dst, int n);
  // True when no byte remains; consumes nothing.
  bool atEnd();

  void write(const void* src, int n);
  const std::vector<std::uint8_t>& written() const { return written_; }

 private:
  std::FILE* file_ = nullptr;
  bool memory_ = false;
  std::vector<std::uint8_t> bytes_;
  size_t position_ = 0;
  std::vector<std::uint8_t> written_;
};
