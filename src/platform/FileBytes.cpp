/*
 * Loads a whole regular file into a byte vector or a string, up to the caller's size limit. Both
 * readers share one template, which checks the opened descriptor rather than the path, so the
 * checks and the reads concern the same file. A failure empties the buffer and, if why is not
 * null, stores the reason there.
 */
#include "FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads into out (a vector of bytes or a string); the shared body of both readers.
template <typename Buffer>
bool readBounded(const std::string& path, Buffer& out, std::size_t maxBytes, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    out.clear();
    return false;
  };
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the S_ISREG test then
  // turns the pipe away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail("it is a folder");
  if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return fail("it is larger than " + std::to_string(maxBytes) + " bytes");

  // The size can change while reading; read up to one byte past the cap to notice growth.
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  for (;;) {
    // A full buffer does not prove the end of the file, so it grows until read returns 0. With a
    // cap of 1000, a 100-byte file goes from 100 to 1001 bytes, reads 0 and is cut back to 100.
    if (got == out.size()) {
      if (out.size() > maxBytes) return fail("it is larger than " + std::to_string(maxBytes) + " bytes");
      out.resize(std::min(maxBytes + 1, out.size() + 4096));
    }
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return true;
}

}  // namespace

bool readFileBytes(const std::string& path, std::vector<unsigned char>& bytes,
                   std::size_t maxBytes, std::string* why) {
  return readBounded(path, bytes, maxBytes, why);
}

bool readFileText(const std::string& path, std::string& text, std::size_t maxBytes, std::string* why) {
  return readBounded(path, text, maxBytes, why);
}
