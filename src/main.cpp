// Program entry: the command line, then the game.
#include <string>
#include <vector>

#include "shell/Program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return runProgram(args);
}
