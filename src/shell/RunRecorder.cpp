/*
 * Hooks two callbacks of the form to gather effect sounds and write the game's state as JSON.
 * Before a timer event the log is emptied and its untraced sounds set aside; after a play tick
 * those, then the log's new ones, go into one trace line. A dump needs no trace file.
 */
#include "RunRecorder.h"

#include "MainForm.h"
#include "StateDump.h"
#include "platform/Application.h"
#include "platform/Sound.h"

RunRecorder::RunRecorder(TMainForm& form, const std::string& traceFile) : form_(form) {
  if (!traceFile.empty()) {
    trace_ = std::fopen(traceFile.c_str(), "w");
    if (!trace_) std::fprintf(stderr, "pimbrook: cannot write %s\n", traceFile.c_str());
  }
  form_.beforeTimerEvent = [this] { beforeEvent(); };
  // Set only when the file opened, so afterPlayTick can use trace_ unchecked.
  if (trace_) form_.afterPlayTick = [this] { afterPlayTick(); };
}

RunRecorder::~RunRecorder() {
  // Both callbacks capture this, so they must go with the recorder; the form has to outlive it.
  form_.beforeTimerEvent = nullptr;
  form_.afterPlayTick = nullptr;
  if (trace_) std::fclose(trace_);
}

// The log holds the sounds of one timer event; what the trace has not written yet is kept.
void RunRecorder::beforeEvent() {
  EffectLog& log = effectLog();
  // With 3 sounds logged and tracedInLog_ at 2, only the third is carried over.
  if (trace_)
    for (int i = tracedInLog_; i < log.count(); ++i) untraced_.emplace_back(log.at(i));
  log.clear();
  tracedInLog_ = 0;
}

std::vector<std::string> RunRecorder::currentSounds() const {
  std::vector<std::string> sounds;
  const EffectLog& log = effectLog();
  for (int i = 0; i < log.count(); ++i) sounds.emplace_back(log.at(i));
  return sounds;
}

void RunRecorder::afterPlayTick() {
  std::vector<std::string> sounds = std::move(untraced_);
  untraced_.clear();
  const EffectLog& log = effectLog();
  for (int i = tracedInLog_; i < log.count(); ++i) sounds.emplace_back(log.at(i));
  tracedInLog_ = log.count();
  std::string line = stateJson(form_, sounds, Application.now());
  std::fputs(line.c_str(), trace_);
  std::fputc('\n', trace_);
}

void RunRecorder::writeDump(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "pimbrook: cannot write %s\n", path.c_str());
    return;
  }
  // Takes the whole log, traced entries included, and leaves the trace's counters alone.
  std::string text = stateJson(form_, currentSounds(), Application.now());
  std::fputs(text.c_str(), f);
  std::fputc('\n', f);
  std::fclose(f);
}
