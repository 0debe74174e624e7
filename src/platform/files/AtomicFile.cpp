#include "platform/files/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { discard(); }

std::string AtomicFileWriter::open(const std::string& path) {
  discard();
  error_.clear();
  path_ = path;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return error_ = std::strerror(EISDIR);
    // Opened without waiting for a reader of a pipe; the writes themselves may wait.
    fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) return error_ = std::strerror(errno);
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    return {};
  }
  temp_ = folderOf(path) + "/.pimbrook-XXXXXX";
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) {
    temp_.clear();
    return error_ = std::strerror(errno);
  }
  // mkstemp makes the file private; a saved file gets the usual permissions instead.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
  return {};
}

bool AtomicFileWriter::write(std::string_view bytes) {
  if (fd_ < 0 || !error_.empty()) return false;
  if (writeAll(fd_, bytes)) return true;
  error_ = std::strerror(errno);
  return false;
}

std::string AtomicFileWriter::commit() {
  if (fd_ < 0) return error_.empty() ? error_ = "the file is not open" : error_;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && error_.empty()) error_ = std::strerror(errno);
  if (!temp_.empty()) {
    if (error_.empty() && ::rename(temp_.c_str(), path_.c_str()) != 0) error_ = std::strerror(errno);
    if (!error_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
  }
  return error_;
}

void AtomicFileWriter::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

std::string writeFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFileWriter file;
  std::string error = file.open(path);
  if (error.empty()) file.write(bytes);
  return error.empty() ? file.commit() : error;
}
