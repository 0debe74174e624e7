#pragma once
// Runs the real program headless in a folder of its own and reads back what it said.
#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;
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
