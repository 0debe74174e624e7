// stagetool: compile a stage from its text form, dump a stage file as text, check stage files.
#include <iostream>
#include <string>

#include "StageCheck.h"
#include "StageText.h"
#include "platform/files/FileBytes.h"

namespace {

int usage() {
  std::cerr << "usage: stagetool compile IN.txt OUT.dat\n"
               "       stagetool dump IN.dat\n"
               "       stagetool check FILE.dat...\n";
  return 2;
}

int compile(const std::string& in, const std::string& out) {
  std::string text, why;
  if (!readFileText(in, text, stage::kMaxFileBytes, &why)) return std::cerr << in << ": cannot open: " << why << "\n", 1;
  stage::TextResult r = stage::parseText(text);
  if (!r.ok) return std::cerr << in << ": " << r.error << "\n", 1;
  if (!stage::saveFile(out, r.stage, &why)) return std::cerr << out << ": cannot write: " << why << "\n", 1;
  return 0;
}

bool load(const std::string& path, stage::StageData& out) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!stage::readFile(path, bytes, &why)) return std::cerr << path << ": cannot open: " << why << "\n", false;
  std::optional<stage::StageData> s = stage::fromBytes(bytes, &why);
  if (!s) return std::cerr << path << ": rule 'file-layout' broken: " << why << "\n", false;
  out = *s;
  return true;
}

int dump(const std::string& in) {
  stage::StageData s;
  if (!load(in, s)) return 1;
  std::cout << stage::dumpText(s);
  return 0;
}

int check(int argc, char** argv) {
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    stage::StageData s;
    if (!load(argv[i], s)) {
      status = 1;
      continue;
    }
    for (const stage::Problem& p : stage::checkStage(s)) {
      std::cerr << argv[i] << ": " << p.describe() << "\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  if (command == "compile" && argc == 4) return compile(argv[2], argv[3]);
  if (command == "dump" && argc == 3) return dump(argv[2]);
  if (command == "check" && argc >= 3) return check(argc, argv);
  return usage();
}
