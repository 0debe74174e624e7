#include <unistd.h>

#include "ProgramRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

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
  std::remove(dump.c_str());
  std::string command = shellQuoted(PIMBROOK_EXE) + " --headless --dump-state " + shellQuoted(dump);
  for (const std::string& a : args) command += " " + shellQuoted(a);
  command += " </dev/null >/dev/null 2>" + shellQuoted(err);
  int status = std::system(command.c_str());
  ProgramRun run;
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
