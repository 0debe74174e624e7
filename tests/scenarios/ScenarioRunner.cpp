/*
 * Each run gets its own scratch folder, where the inputs are written, the program is started
 * through the shell with its output redirected, and the results are read back into a RunResult.
 * Everything must be read or copied out before the folder is removed at the end of the run. The
 * sound helpers then pull effect names out of the parsed dumps.
 */
#include "ScenarioRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestData.h"

namespace fs = std::filesystem;

namespace {
// Single quotes stop the shell from expanding anything inside. A quote in the text closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

fs::path scratchFolder() {
  // mkdtemp fills in the X's in place, so this must be a writable array and not a string literal.
  char pattern[] = "/tmp/pimbrook-run-XXXXXX";
  return mkdtemp(pattern);
}

RunResult runCommand(const std::vector<std::string>& args, const fs::path& scratch, bool withoutDisplay = false) {
  std::string command = withoutDisplay ? "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " : "";
  command += quoted(PIMBROOK_EXE);
  for (const std::string& a : args) command += " " + quoted(a);
  fs::path err = scratch / "stderr.txt";
  command += " >" + quoted((scratch / "stdout.txt").string()) + " 2>" + quoted(err.string()) + " </dev/null";
  int status = std::system(command.c_str());
  RunResult r;
  // Death by a signal is reported the way shells do it, as 128 plus the signal number: signal 11
  // gives 139.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.stderrText = readFile(err.string());
  return r;
}
}  // namespace

std::string readFile(const std::string& path) {
  // A file that can't be opened yields an empty string, not an error; runGame relies on this when
  // no dump was written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

RunResult runRaw(const std::vector<std::string>& args, bool withoutDisplay) {
  fs::path scratch = scratchFolder();
  RunResult r = runCommand(args, scratch, withoutDisplay);
  // Standard output is appended after the error text, so a test can search both in one string.
  r.stderrText += readFile((scratch / "stdout.txt").string());
  fs::remove_all(scratch);
  return r;
}

RunResult runGame(const Scenario& s) {
  fs::path scratch = scratchFolder();
  // The fixed seed is the same for each scenario.
  std::vector<std::string> args{"--headless", "--seed", "1"};
  if (s.dataOption) args.insert(args.end(), {"--data", testdata::dataFolder().string()});
  if (!s.keys.empty()) {
    std::ofstream(scratch / "keys.txt") << s.keys;
    args.insert(args.end(), {"--keys", (scratch / "keys.txt").string()});
  }
  if (!s.stageFile.empty()) {
    testdata::writeBytes(scratch / "stage.dat", s.stageFile);
    args.insert(args.end(), {"--stage-file", (scratch / "stage.dat").string()});
  }
  args.insert(args.end(), {"--dump-state", (scratch / "dump.json").string()});
  if (s.trace) args.insert(args.end(), {"--trace", (scratch / "trace.jsonl").string()});
  if (s.screenshot) args.insert(args.end(), {"--screenshot", (scratch / "shot.png").string()});
  args.insert(args.end(), s.args.begin(), s.args.end());

  RunResult r = runCommand(args, scratch);
  std::string dump = readFile((scratch / "dump.json").string());
  // Without a dump, r.dump stays null and looking up a field in it throws.
  if (!dump.empty()) r.dump = Json::parse(dump);
  if (s.trace) {
    std::istringstream lines(readFile((scratch / "trace.jsonl").string()));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) r.trace.push_back(Json::parse(line));
  }
  if (s.screenshot && fs::exists(scratch / "shot.png")) {
    // The picture has to outlive the scratch folder, so it is copied out under that folder's
    // unique name and left for the caller.
    fs::path kept = fs::temp_directory_path() / (scratch.filename().string() + ".png");
    fs::copy_file(scratch / "shot.png", kept, fs::copy_options::overwrite_existing);
    r.screenshot = kept.string();
  }
  fs::remove_all(scratch);
  return r;
}

std::vector<std::string> soundsOf(const Json& dump) {
  std::vector<std::string> out;
  // Throws if the dump has no "sounds" array or an entry is not a string.
  for (const Json& s : dump["sounds"].items()) out.push_back(s.asString());
  return out;
}

std::vector<std::string> traceSounds(const std::vector<Json>& trace) {
  std::vector<std::string> out;
  for (const Json& line : trace)
    for (const std::string& s : soundsOf(line)) out.push_back(s);
  return out;
}
