/*
 * Runs the game program through the shell with the play's settings as options, then parses the
 * trace file it leaves, one JSON value per line. The trace lives in a scratch folder that is gone
 * before the lines are returned.
 */
#include "StageRun.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace stagerun {

namespace {
// Inside single quotes only the quote itself needs care: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
}  // namespace

std::string timelinePath(const std::string& name) {
  return std::string(PIMBROOK_SOURCE_DIR) + "/tests/stages/timelines/" + name;
}

int lastKeyMs(const std::string& keysFile) {
  std::ifstream in(keysFile);
  int last = 0;
  for (std::string line; std::getline(in, line);) {
    // atoi stops at the space, so "1500 Left+Z" gives 1500. A file with no entries, or none that
    // opens, gives 0.
    if (line.empty() || line[0] == '#') continue;
    last = std::atoi(line.c_str());
  }
  return last;
}

std::vector<Json> playStage(const Play& play) {
  // mkdtemp overwrites the X's in place, hence a writable array.
  char pattern[] = "/tmp/pimbrook-stage-XXXXXX";
  fs::path scratch = mkdtemp(pattern);
  fs::path trace = scratch / "trace.jsonl";
  std::string command = quoted(PIMBROOK_EXE) + " --headless --data " + quoted(PIMBROOK_DATA_DIR) +
                        " --stage " + std::to_string(play.stage) + " --seed " + std::to_string(play.seed) +
                        " --run-ms " + std::to_string(play.runMs) + " --trace " + quoted(trace.string());
  if (!play.keysFile.empty()) command += " --keys " + quoted(play.keysFile);
  if (!play.screenshot.empty()) command += " --screenshot " + quoted(play.screenshot);
  command += " >/dev/null 2>&1 </dev/null";
  std::vector<Json> lines;
  // On a non-zero exit even a partly written trace is dropped.
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(Json::parse(line));
  }
  fs::remove_all(scratch);
  return lines;
}

}  // namespace stagerun
