#include "platform/files/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string tooLarge(std::size_t maxBytes) { return "it is larger than " + std::to_string(maxBytes) + " bytes"; }

// Opens path for reading without waiting on a pipe and checks it is a regular file of at most
// maxBytes (any size unless sizeLimited): the descriptor and its size, or -1 and the reason.
int openRegular(const std::string& path, std::size_t maxBytes, bool sizeLimited, off_t& size, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) why = std::strerror(errno);
  else if (S_ISDIR(st.st_mode)) why = "it is a folder";
  else if (!S_ISREG(st.st_mode)) why = "it is not a regular file";
  else if (sizeLimited && static_cast<unsigned long long>(st.st_size) > maxBytes) why = tooLarge(maxBytes);
  else {
    size = st.st_size;
    return fd;
  }
  ::close(fd);
  return -1;
}

// Reads into out (a vector of bytes or a string); the shared body of the readers.
// With cut null a file longer than maxBytes fails; else its first maxBytes are kept and *cut set.
template <typename Buffer>
bool readBounded(const std::string& path, Buffer& out, std::size_t maxBytes, std::string* why,
                 bool* cut = nullptr) {
  if (cut) *cut = false;
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    out.clear();
    return false;
  };
  off_t size = 0;
  std::string problem;
  const int fd = openRegular(path, maxBytes, !cut, size, problem);
  if (fd < 0) return fail(problem);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  // The size can change while reading; read up to one byte past the cap to notice growth.
  out.resize(static_cast<std::size_t>(std::min<unsigned long long>(static_cast<unsigned long long>(size), maxBytes + 1ull)));
  std::size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      if (out.size() > maxBytes) {
        if (!cut) return fail(tooLarge(maxBytes));
        *cut = true;
        got = maxBytes;
        break;
      }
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

bool readFileStart(const std::string& path, std::vector<unsigned char>& bytes, std::size_t maxBytes,
                   bool& cut, std::string* why) {
  return readBounded(path, bytes, maxBytes, why, &cut);
}

bool checkReadableFile(const std::string& path, std::size_t maxBytes, std::string* why) {
  off_t size = 0;
  std::string problem;
  const int fd = openRegular(path, maxBytes, true, size, problem);
  if (fd < 0) {
    if (why) *why = problem;
    return false;
  }
  ::close(fd);
  return true;
}
