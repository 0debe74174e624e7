#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/AtomicFile.h"

class TMainForm;

// Keeps the sounds of each timer event for the state dump and writes the trace: one JSON
// line after every play tick, with the sounds started since the line before. Both files are
// written whole or not at all (see AtomicFileWriter); a failed write is said once on standard
// error, naming the file, and leaves no file behind.
class RunRecorder {
 public:
  RunRecorder(TMainForm& form, const std::string& traceFile);
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  bool writeDump(const std::string& path) const;  // false when it could not be written
  // Puts the trace in place (a run that ends without this leaves none); false when any part
  // of it could not be written. True when there is no trace.
  bool finishTrace();

 private:
  void beforeEvent();
  void afterPlayTick();
  std::vector<std::string> currentSounds() const;
  void writePending();
  static constexpr std::size_t BlockBytes = 16 * 1024;

  TMainForm& form_;
  AtomicFileWriter trace_;
  std::string traceFile_;
  std::string line_;     // the trace line being built, kept to reuse its room
  std::string pending_;  // lines not written yet, at most a block
  std::vector<std::string_view> sounds_;  // the line's sounds, kept to reuse its room
  std::vector<std::string> untraced_;  // sounds of earlier events not yet in a trace line
  int tracedInLog_ = 0;                // entries of the current log already in a trace line
};
