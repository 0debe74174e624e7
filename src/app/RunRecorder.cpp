#include "app/RunRecorder.h"

#include <cstdio>

#include "platform/Application.h"
#include "platform/sound/Sound.h"
#include "app/StateDump.h"
#include "shell/MainForm.h"

namespace {
void sayCannotWrite(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "pimbrook: cannot write %s: %s\n", path.c_str(), why.c_str());
}
}  // namespace

RunRecorder::RunRecorder(TMainForm& form, const std::string& traceFile) : form_(form), traceFile_(traceFile) {
  if (!traceFile.empty()) {
    std::string why = trace_.open(traceFile);
    if (!why.empty()) sayCannotWrite(traceFile, why);
  }
  form_.beforeTimerEvent = [this] { beforeEvent(); };
  if (trace_.isOpen()) form_.afterPlayTick = [this] { afterPlayTick(); };
}

RunRecorder::~RunRecorder() {
  form_.beforeTimerEvent = nullptr;
  form_.afterPlayTick = nullptr;
}

bool RunRecorder::finishTrace() {
  if (traceFile_.empty()) return true;
  if (!trace_.isOpen()) return false;  // said when it failed
  writePending();
  if (!trace_.isOpen()) return false;  // said when it failed
  const bool failedBefore = !trace_.error().empty();
  std::string why = trace_.commit();
  if (!why.empty() && !failedBefore) sayCannotWrite(traceFile_, why);
  return why.empty();
}

// The log holds the sounds of one timer event; what the trace has not written yet is kept.
void RunRecorder::beforeEvent() {
  EffectLog& log = effectLog();
  if (trace_.isOpen())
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

// Every tick's line is built in the same room and gathered into a block of lines written at
// once, so a line costs neither an allocation nor a system call of its own.
void RunRecorder::afterPlayTick() {
  sounds_.clear();
  for (const std::string& s : untraced_) sounds_.emplace_back(s);
  const EffectLog& log = effectLog();
  for (int i = tracedInLog_; i < log.count(); ++i) sounds_.emplace_back(log.at(i));
  tracedInLog_ = log.count();
  if (trace_.error().empty()) {  // else said once, when it failed
    writeStateJson(line_, form_, sounds_, Application.now());
    pending_ += line_;
    pending_ += '\n';
    if (pending_.size() >= BlockBytes) writePending();
  }
  sounds_.clear();
  untraced_.clear();
}

void RunRecorder::writePending() {
  if (pending_.empty() || !trace_.error().empty()) return;
  const bool written = trace_.write(pending_);
  pending_.clear();
  if (!written) {
    sayCannotWrite(traceFile_, trace_.error());
    trace_.discard();
  }
}

bool RunRecorder::writeDump(const std::string& path) const {
  std::string why = writeFileAtomically(path, stateJson(form_, currentSounds(), Application.now()) + "\n");
  if (!why.empty()) sayCannotWrite(path, why);
  return why.empty();
}
