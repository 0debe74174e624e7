#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The open stage file, read strictly in sequence. The file is read whole when opened (it is
// small; see open), so a stream is always bytes in memory; it is also built from bytes
// directly (tests, fuzzing) and able to collect written bytes (saveTo).
class StageStream {
 public:
  StageStream() = default;
  explicit StageStream(std::vector<std::uint8_t> bytes);
  ~StageStream();
  StageStream(const StageStream&) = delete;
  StageStream& operator=(const StageStream&) = delete;

  // False when the file cannot be opened: also when it is no regular file (a folder, a pipe,
  // a device); the open never waits on a pipe. Of a file larger than any stage could be only
  // the first megabyte is read, and reading on past it fails.
  bool open(const std::string& path);
  void close();
  bool isOpen() const;

  // Reads exactly n bytes; false (and nothing consumed that matters) when fewer remain.
  bool read(void* dst, int n);
  // True when no byte remains; consumes nothing.
  bool atEnd();

  void write(const void* src, int n);
  const std::vector<std::uint8_t>& written() const { return written_; }

 private:
  bool open_ = false;
  bool cut_ = false;  // the file goes on past bytes_
  std::vector<std::uint8_t> bytes_;
  size_t position_ = 0;
  std::vector<std::uint8_t> written_;
};
