/*
 * Builds shell command lines that start the game under a time limit, runs them with std::system,
 * and hands back the exit status and the captured text. Results travel through files in the
 * caller's folder: the shell redirects into them and slurp reads them afterwards. That folder must
 * exist before a run, and two runs sharing one must not overlap, since the file names are fixed.
 */
#include <unistd.h>

#include "ProgramRun.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// Single quotes stop the shell expanding anything; a quote inside closes the string, adds an
// escaped one and reopens it, so it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A file that cannot be opened gives "", which is how a missing dump shows up.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}
}  // namespace

// One folder per test process: ctest runs the cases of a suite side by side.
std::string freshFolder(const std::string& name) {
  fs::path p = fs::path(::testing::TempDir()) / ("reliability-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

ProgramRun runProgram(const std::string& folder, const std::vector<std::string>& args) {
  std::string dump = folder + "/dump.json", err = folder + "/stderr.txt";
  // Without this, a run that writes no dump would return the one from an earlier run in the same
  // folder.
  std::remove(dump.c_str());
  std::string command = "timeout -k 5 120 " + shellQuoted(PIMBROOK_EXE) + " --headless --dump-state " + shellQuoted(dump);
  for (const std::string& a : args) command += " " + shellQuoted(a);
  command += " </dev/null >/dev/null 2>" + shellQuoted(err);
  int status = std::system(command.c_str());
  ProgramRun run;
  // The else branch is for the shell itself ending by a signal: signal 11 gives 139.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.stderrText = slurp(err);
  run.dump = slurp(dump);
  return run;
}

std::string copyOfData(const std::string& name) {
  std::string folder = freshFolder(name);
  fs::copy(PIMBROOK_DATA_DIR, folder, fs::copy_options::recursive);
  return folder;
}

// The status and the time after the signal go to <folder>/run.txt, so that what wraps the
// program (xvfb-run's own clean-up) cannot change them.
TimedRun runProgramWith(const std::string& folder, const std::vector<std::string>& args, const RunSettings& settings) {
  std::string err = folder + "/stderr.txt", result = folder + "/run.txt";
  std::string program = "timeout -k 5 " + std::to_string(settings.limitSeconds) + " env";
  if (settings.windowed) program += " SDL_AUDIODRIVER=dummy";
  for (const std::string& e : settings.env) program += " " + shellQuoted(e);
  // Left unquoted so that the shell splits a wrapper into its command and arguments.
  if (!settings.wrapper.empty()) program += " " + settings.wrapper;
  program += " " + shellQuoted(settings.program.empty() ? PIMBROOK_EXE : settings.program);
  for (const std::string& a : args) program += " " + shellQuoted(a);
  program += " </dev/null >/dev/null 2>" + shellQuoted(err);
  std::string script = program + "; echo $? -1 >" + shellQuoted(result);
  if (settings.signal) {
    char wait[32];
    std::snprintf(wait, sizeof wait, "%.3f", settings.signalAfterMs / 1000.0);
    std::string until;
    // kill -0 only probes the process, so the wait also stops once it has ended.
    if (!settings.signalWhen.empty())
      until = "until " + settings.signalWhen + "; do kill -0 $pid 2>/dev/null || break; sleep 0.02; done; ";
    // $pid is timeout's, which passes on signals it can catch. Nanoseconds are divided down:
    // 250000000 becomes 250 ms.
    script = program + " & pid=$!; " + until + "sleep " + wait + "; start=$(date +%s%N); kill -" + std::to_string(settings.signal) +
             " $pid; wait $pid; echo $? $(( ($(date +%s%N) - start) / 1000000 )) >" + shellQuoted(result);
  }
  // Quoted a second time, so the whole script reaches bash as one argument.
  std::string command = "bash -c " + shellQuoted(script);
  if (settings.windowed) command = "xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp -noreset' " + command;
  std::remove(result.c_str());
  std::system(command.c_str());
  TimedRun run;
  run.stderrText = slurp(err);
  std::istringstream said(slurp(result));
  // A missing or incomplete run.txt gives -1.
  if (!(said >> run.exitCode >> run.msAfterSignal)) run.exitCode = -1;
  return run;
}

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets tests compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}
