#include "platform/files/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path finally names: a symbolic link is followed to its target (a link to a link
// too), so that writing replaces the target and the link stays. A relative target is read from
// the link's folder. Links that go round in circles end after a few steps, as the system's own
// lookups do: false then, since renaming over the last link would replace it.
bool finalTarget(const std::string& path, std::string& at) {
  at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return false;
    target.resize(static_cast<std::size_t>(n));
    at = target[0] == '/' ? target : folderOf(at) + "/" + target;
  }
  return false;
}

// The rename is on the disk only once the folder is: without this a power cut may leave the
// old name, or none. A folder that cannot be opened or synced (some file systems) is no error.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

// mkstemp makes the file private: a file written again keeps its own permissions (a 0600 or
// 0444 file stays so), and a new one gets the usual ones.
mode_t modeOfWrittenFile(bool exists, mode_t oldMode) {
#ifdef __EMSCRIPTEN__
  // The page's file system starts with a umask of 0777 and nothing there sets another: taken
  // as it is, every file would get mode 0 and be unreadable on the next visit. There the
  // player's files are the page's own, readable and writable by it whatever was kept before.
  return exists ? (oldMode & 07777) | 0600 : 0644;
#else
  if (exists) return oldMode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
#endif
}

// In the page the files live in memory; the page copies them to the browser's storage when
// told that one was written (the browser may end the page at any moment after).
#ifdef __EMSCRIPTEN__
EM_JS(void, reportWrittenToPage, (const char* path), {
  if (Module.onFileWritten) Module.onFileWritten(UTF8ToString(path));
});
void reportWritten(const std::string& path) { reportWrittenToPage(path.c_str()); }
#else
void reportWritten(const std::string&) {}
#endif

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { discard(); }

std::string AtomicFileWriter::open(const std::string& path, Links links) {
  discard();
  error_.clear();
  path_ = path;
  if (links == Links::Follow && !finalTarget(path, path_)) return error_ = std::strerror(ELOOP);
  struct stat st {};
  // Replace: a link is no file of ours; the rename below puts a new file in its place.
  const bool exists = (links == Links::Follow ? ::stat(path_.c_str(), &st) : ::lstat(path_.c_str(), &st)) == 0 &&
                      !S_ISLNK(st.st_mode);
  if (exists && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return error_ = std::strerror(EISDIR);
    // Opened without waiting for a reader of a pipe; the writes themselves may wait.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) return error_ = std::strerror(errno);
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    return {};
  }
  temp_ = folderOf(path_) + "/" + TemporaryPrefix + "XXXXXX";
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) {
    temp_.clear();
    return error_ = std::strerror(errno);
  }
  ::fchmod(fd_, modeOfWrittenFile(exists, st.st_mode));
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
  // The bytes reach the disk before the new name does: a power cut then leaves the old file or
  // the whole new one, never an empty or zeroed file under the name.
  if (!temp_.empty() && error_.empty() && ::fsync(fd) != 0) error_ = std::strerror(errno);
  if (::close(fd) != 0 && error_.empty()) error_ = std::strerror(errno);
  if (!temp_.empty()) {
    if (error_.empty() && ::rename(temp_.c_str(), path_.c_str()) != 0) error_ = std::strerror(errno);
    if (!error_.empty()) ::unlink(temp_.c_str());
    else syncFolder(folderOf(path_));
    temp_.clear();
  }
  if (error_.empty()) reportWritten(path_);
  return error_;
}

void AtomicFileWriter::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool removeKeptFile(const std::string& path) {
  const bool gone = std::remove(path.c_str()) == 0 || errno == ENOENT;
  if (gone) reportWritten(path);
  return gone;
}

std::string writeFileAtomically(const std::string& path, std::string_view bytes, Links links) {
  AtomicFileWriter file;
  std::string error = file.open(path, links);
  if (error.empty()) file.write(bytes);
  return error.empty() ? file.commit() : error;
}
