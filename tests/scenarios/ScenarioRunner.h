#pragma once
// Runs the real program headless and reads back what it wrote.
#include <cstdint>
#include <string>
#include <vector>

#include "JsonReader.h"

struct RunResult {
  int exitCode = -1;
  std::string stderrText;
  Json dump;                 // --dump-state, when the run wrote one
  std::vector<Json> trace;   // --trace lines
  std::string screenshot;    // path of the PNG, when asked for
};

struct Scenario {
  std::string keys;                      // the --keys timeline text ("" for none)
  std::vector<std::uint8_t> stageFile;   // written and passed as --stage-file when not empty
  std::vector<std::string> args;         // more options (--stage 2, --run-ms 6000 ...)
  bool trace = false;
  bool screenshot = false;
  bool dataOption = true;                // pass --data with the test data folder

  Scenario& withKeys(std::string text) { keys = std::move(text); return *this; }
  Scenario& withStage(std::vector<std::uint8_t> bytes) { stageFile = std::move(bytes); return *this; }
  Scenario& withArgs(std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return *this;
  }
  Scenario& traced() { trace = true; return *this; }
  Scenario& withScreenshot() { screenshot = true; return *this; }
};

RunResult runGame(const Scenario& scenario);
// Runs the program with exactly these arguments (no --headless added), for command-line tests.
RunResult runRaw(const std::vector<std::string>& args, bool withoutDisplay = false);
// Every effect file named in the trace, in order.
std::vector<std::string> traceSounds(const std::vector<Json>& trace);
std::vector<std::string> soundsOf(const Json& dump);
std::string readFile(const std::string& path);
