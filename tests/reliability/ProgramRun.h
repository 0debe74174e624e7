#pragma once
// Runs the real program headless in a folder of its own and reads back what it said.
#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;  // 128 + N when ended by signal N
  std::string stderrText;
  std::string dump;  // the --dump-state JSON ("" when none was written)
};

// A fresh folder under the test temp folder, emptied first.
std::string freshFolder(const std::string& name);
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
// pimbrook --headless --dump-state <folder>/dump.json ARGS..., output kept in the folder.
ProgramRun runProgram(const std::string& folder, const std::vector<std::string>& args);
// A copy of the generated data folder that a test may break.
std::string copyOfData(const std::string& name);

// Any run of the program (nothing added to ARGS), always under a time limit so that a hang
// fails the test instead of stalling the suite (exit 124 or 137 then). Leaves run.txt and
// stderr.txt in the folder.
struct RunSettings {
  bool windowed = false;             // under a private X server, with SDL's dummy audio
  std::vector<std::string> env;      // NAME=VALUE settings for the program
  int signal = 0;                    // sent after signalAfterMs, when not 0
  int signalAfterMs = 0;
  // A shell condition waited for (polled every 20 ms) before signalAfterMs starts, so that the
  // signal comes in the state a test needs however loaded the machine is.
  std::string signalWhen;
  std::string wrapper;               // a command the program is started through (prlimit ...)
  std::string program;               // empty: the built game
  int limitSeconds = 60;
};
struct TimedRun : ProgramRun {
  long long msAfterSignal = -1;  // from the signal to the end of the program
};
TimedRun runProgramWith(const std::string& folder, const std::vector<std::string>& args, const RunSettings& settings);
// Names of the files in a folder (not recursing), sorted.
std::vector<std::string> filesIn(const std::string& folder);
