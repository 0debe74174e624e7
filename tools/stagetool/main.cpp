// pimbrook-stagetool: compile a stage from its text form, dump a stage file as text, check stage
// files. Every file it writes goes through the platform layer's atomic writer, standard output
// through checked writes; every name or text it repeats from a file or the command line is made
// printable first, as the game does.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "stagefile/StageCheck.h"
#include "stagefile/StageText.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileBytes.h"
#include "platform/text/Printable.h"
#include "app/ExitStatus.h"

#ifndef PIMBROOK_VERSION
#define PIMBROOK_VERSION "1.0.0"
#endif

namespace {

// The game's exit statuses (2 a bad command line, 3 an output not written), and the tool's own 1.
constexpr int ExitOk = 0;
constexpr int ExitBadInput = 1;  // a file that cannot be read, a text error, a broken rule

constexpr const char* Usage =
    "usage: pimbrook-stagetool compile [--force] IN.txt OUT.dat\n"
    "       pimbrook-stagetool dump IN.dat [OUT.txt]\n"
    "       pimbrook-stagetool check FILE.dat...\n"
    "       pimbrook-stagetool --help | --version\n"
    "\n"
    "compile  writes the stage file of a text map; a stage that breaks a rule is not written\n"
    "         (each broken rule is named) unless --force is given\n"
    "dump     writes the text form of a stage file, to OUT.txt or to standard output\n"
    "check    names every rule each stage file breaks\n"
    "\n"
    "Exit status: 0 done, 1 a file cannot be read, a text has an error or a rule is broken,\n"
    "2 a bad command line, 3 an output cannot be written (nothing partial is left).\n";

// A file name or a piece of text from a file, safe to show on one line.
std::string quoted(std::string_view text) { return printable(text, 4096); }

std::ostream& say() { return std::cerr << "pimbrook-stagetool: "; }

// Every byte written or false with errno set: a full disk or a closed pipe is no success.
bool writeStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int printOrFail(std::string_view text, const std::string& what) {
  if (writeStandardOutput(text)) return ExitOk;
  say() << "cannot write " << what << " to standard output: " << std::strerror(errno) << "\n";
  return ExitOutputNotWritten;
}

int badCommandLine(const std::string& why) {
  say() << quoted(why) << "\n";
  std::cerr << Usage;
  return ExitBadCommandLine;
}

void reportProblems(const std::string& path, const std::vector<stage::Problem>& problems) {
  for (const stage::Problem& p : problems) say() << quoted(path) << ": " << p.describe() << "\n";
}

int compile(const std::string& in, const std::string& out, bool force) {
  std::string text, why;
  if (!readFileText(in, text, stage::kMaxFileBytes, &why))
    return say() << quoted(in) << ": cannot open: " << why << "\n", ExitBadInput;
  stage::TextResult r = stage::parseText(text);
  if (!r.ok) return say() << quoted(in) << ": " << printable(r.error, 200) << "\n", ExitBadInput;
  const std::vector<stage::Problem> problems = stage::checkStage(r.stage);
  reportProblems(in, problems);
  if (!problems.empty() && !force) {
    say() << quoted(out) << " not written: the stage breaks " << problems.size()
          << (problems.size() == 1 ? " rule" : " rules") << " (--force writes it anyway)\n";
    return ExitBadInput;
  }
  if (!stage::saveFile(out, r.stage, &why))
    return say() << quoted(out) << ": cannot write: " << why << "\n", ExitOutputNotWritten;
  return ExitOk;
}

bool load(const std::string& path, stage::StageData& out) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!stage::readFile(path, bytes, &why)) return say() << quoted(path) << ": cannot open: " << why << "\n", false;
  std::optional<stage::StageData> s = stage::fromBytes(bytes, &why);
  if (!s) return say() << quoted(path) << ": rule 'file-layout' broken: " << why << "\n", false;
  out = *s;
  return true;
}

int dump(const std::string& in, const std::string* out) {
  stage::StageData s;
  if (!load(in, s)) return ExitBadInput;
  const std::string text = stage::dumpText(s);
  if (!out) return printOrFail(text, "the text of " + quoted(in));
  if (std::string why = writeFileAtomically(*out, text); !why.empty())
    return say() << quoted(*out) << ": cannot write: " << why << "\n", ExitOutputNotWritten;
  return ExitOk;
}

int check(const std::vector<std::string>& files) {
  int status = ExitOk;
  for (const std::string& file : files) {
    stage::StageData s;
    if (!load(file, s)) {
      status = ExitBadInput;
      continue;
    }
    const std::vector<stage::Problem> problems = stage::checkStage(s);
    reportProblems(file, problems);
    if (!problems.empty()) status = ExitBadInput;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return badCommandLine("no command given");
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "--help" || command == "-h") return printOrFail(Usage, "the usage");
  if (command == "--version") return printOrFail("pimbrook-stagetool " PIMBROOK_VERSION "\n", "the version");
  if (command == "compile") {
    bool force = false;
    std::vector<std::string> files;
    for (const std::string& a : args) {
      if (a == "--force") force = true;
      else if (a.size() > 1 && a[0] == '-') return badCommandLine("compile: unknown option " + a);
      else files.push_back(a);
    }
    if (files.size() != 2) return badCommandLine("compile needs IN.txt and OUT.dat");
    return compile(files[0], files[1], force);
  }
  if (command == "dump") {
    if (args.empty() || args.size() > 2) return badCommandLine("dump needs IN.dat and at most OUT.txt");
    return dump(args[0], args.size() == 2 ? &args[1] : nullptr);
  }
  if (command == "check") {
    if (args.empty()) return badCommandLine("check needs at least one FILE.dat");
    return check(args);
  }
  return badCommandLine("unknown command " + command);
}
