/*
 * Sorts a small text file into one of four outcomes and rewrites it through the caller's merge.
 * Both load and keep go by way of read and share refused_: once either sets it, keep writes
 * nothing more for the life of the object. A keep makes the folder, locks it, reads again, copies
 * a damaged file aside, merges and writes, in that order.
 */
#include "platform/files/KeptFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileBytes.h"
#include "platform/files/FolderLock.h"

// An empty file counts too, since all_of is true for an empty range; a single non-zero byte makes
// the file text.
bool looksDamaged(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

std::string keepDamagedCopy(const std::string& path, std::string_view bytes) {
  return writeFileAtomically(path + ".damaged", bytes);
}

namespace {
std::string folderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}
}  // namespace

KeptFile::KeptFile(std::string path, std::size_t maxBytes, std::string what)
    : path_(std::move(path)), what_(std::move(what)), maxBytes_(maxBytes) {}

void KeptFile::sayOnce(bool& said, const std::string& line) {
  if (said) return;
  said = true;
  std::fprintf(stderr, "pimbrook: %s\n", line.c_str());
}

KeptFile::Read KeptFile::read(std::string& text, std::string& why) const {
  text.clear();
  struct stat info {};
  // Only ENOENT means absent (a dangling link too, as stat follows links). Other failures go on to
  // the reader, so a file that cannot be looked up is not taken for a missing one.
  if (path_.empty() || (::stat(path_.c_str(), &info) != 0 && errno == ENOENT)) return Read::Absent;
  if (!readFileText(path_, text, maxBytes_, &why)) return Read::Refused;
  return looksDamaged(text) ? Read::Damaged : Read::Text;
}

KeptFile::Read KeptFile::load(std::string& text, std::string& why) {
  const Read got = read(text, why);
  if (got == Read::Refused) refused_ = true;
  if (got == Read::Damaged) {
    sayOnce(saidDamaged_, path_ + " is empty or holds only zero bytes (a write cut short); it is kept as " + path_ +
                              ".damaged and written anew at the next change");
    text.clear();
  }
  return got;
}

void KeptFile::keep(const Merge& merge) {
  if (path_.empty()) return;
  auto cannot = [&](const std::string& why) { sayOnce(saidFailure_, "cannot keep " + what_ + " in " + path_ + ": " + why); };
  auto leave = [&](const std::string& why) {
    sayOnce(saidRefused_, path_ + " is left as it is (" + why + "); " + what_ + " are kept for this run only");
  };
  if (refused_) return leave("it was not read at start");
  std::error_code ec;
  std::filesystem::create_directories(folderOf(path_), ec);
  if (ec) return cannot("cannot make the folder " + folderOf(path_) + ": " + ec.message());
  // Held until keep returns, so that reading, merging and writing are one step to others taking
  // this lock. The folder must exist by now because the lock opens it. A lock that fails without
  // timing out does not stop the write.
  FolderLock lock(folderOf(path_), KeptFileLockWait);
  if (lock.timedOut())
    return sayOnce(saidBusy_, "cannot keep " + what_ + " in " + path_ +
                                  " now: another program has held its folder for 2 s; the change stays for this run");
  std::string now, why;
  const Read got = read(now, why);
  if (got == Read::Refused) {
    refused_ = true;
    return leave(why);
  }
  if (got == Read::Damaged) {
    // Shares its flag with load, so damage already said at start is not said again here.
    sayOnce(saidDamaged_, path_ + " is empty or holds only zero bytes (a write cut short); it is kept as " + path_ +
                              ".damaged and written anew");
    // The copy has to succeed before the write below replaces the original.
    if (std::string failed = keepDamagedCopy(path_, now); !failed.empty())
      return cannot("cannot keep the damaged file as " + path_ + ".damaged: " + failed);
    now.clear();
  }
  // A file the reader would refuse at the next start (past its cap) is never written: the
  // next run would keep nothing of it and refuse every change for ever.
  const std::string text = merge(now, got != Read::Text);
  // Text of exactly maxBytes_ is still written, as the reader accepts that size.
  if (text.size() > maxBytes_)
    return sayOnce(saidTooLarge_, "cannot keep " + what_ + " in " + path_ + ": the file would grow past " +
                                      std::to_string(maxBytes_) + " bytes, more than the game reads; " + what_ +
                                      " are kept for this run only");
  if (std::string failed = writeFileAtomically(path_, text); !failed.empty()) cannot(failed);
}
