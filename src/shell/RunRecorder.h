#pragma once
#include <cstdio>
#include <string>
#include <vector>

class TMainForm;

// Keeps the sounds of each timer event for the state dump and writes the trace: one JSON
// line after every play tick, with the sounds started since the line before.
class RunRecorder {
 public:
  RunRecorder(TMainForm& form, const std::string& traceFile);
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  void writeDump(const std::string& path) const;

 private:
  void beforeEvent();
  void afterPlayTick();
  std::vector<std::string> currentSounds() const;

  TMainForm& form_;
  std::FILE* trace_ = nullptr;
  std::vector<std::string> untraced_;  // sounds of earlier events not yet in a trace line
  int tracedInLog_ = 0;                // entries of the current log already in a trace line
};
