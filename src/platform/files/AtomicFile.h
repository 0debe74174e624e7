#pragma once
#include <string>
#include <string_view>

// Writes a whole file so that readers see either the old file or the complete new one: the
// bytes go to a temporary file in the target's folder, every write and the close are checked,
// the file is synced to the disk, and only then is it renamed over the target and the folder
// synced (durable against a power cut, not only atomic). A symbolic link is followed: its
// target is replaced and the link stays (links in a loop are refused, the link left as it is),
// unless the file is a disposable one of the game's (the tune cache): Links::Replace then
// replaces the link itself, so that a planted link cannot aim the write at another file. A
// file written again keeps its permissions. On failure nothing is left behind and the returned
// text says why (empty on success). The temporary file is named TemporaryPrefix + six
// characters (see removeStaleTemporaries).
enum class Links { Follow, Replace };
inline constexpr const char* TemporaryPrefix = ".pimbrook-tmp-";
std::string writeFileAtomically(const std::string& path, std::string_view bytes, Links links = Links::Follow);

// Removes a file the game kept (true when it is gone or never was). In the page the removal is
// reported as a write is, so that the browser's storage loses the file too.
bool removeKeptFile(const std::string& path);

// The same written piece by piece (a trace grows over a whole run). A target that exists and
// is no regular file (/dev/stdout, a pipe, /dev/full) is written in place, since renaming over
// it would replace the device or pipe itself. Nothing is renamed into place before commit();
// a writer destroyed without it removes its temporary file.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  std::string open(const std::string& path, Links links = Links::Follow);  // the reason on failure, empty on success
  bool write(std::string_view bytes);         // false once any write failed; see error()
  std::string commit();                       // closes, then renames; the reason on failure
  void discard();                             // closes and removes the temporary file
  const std::string& error() const { return error_; }
  bool isOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string path_, temp_;  // temp_ empty: written in place
  std::string error_;
};
