// Program entry: the command line, then the game.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/window/Window.h"
#include "app/Program.h"

// The generated window icon (a 24-bit bitmap), built in by src/CMakeLists.txt.
extern const unsigned char pimbrookWindowIcon[];
extern const std::size_t pimbrookWindowIcon_size;

int main(int argc, char** argv) {
  setWindowIconBitmap(pimbrookWindowIcon, pimbrookWindowIcon_size);
  std::vector<std::string> args(argv + 1, argv + argc);
  return runProgram(args);
}
