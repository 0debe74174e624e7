// assetgen: draws, synthesises and compiles the game's whole data folder from assets/.
#include <cstring>
#include <exception>
#include <iostream>

#include "DataFolder.h"

// Turns the command line into build options, runs the build and reports the file count. Exit code
// 2 means bad arguments, 1 an exception from the build, 0 success.
int main(int argc, char** argv) {
  art::BuildOptions o;
  for (int i = 1; i < argc; ++i) {
    auto value = [&](const char* flag) -> const char* {
      // A flag given last, with no value after it, counts as no match and so ends in the usage
      // text.
      if (std::strcmp(argv[i], flag) != 0 || i + 1 >= argc) return nullptr;
      // Steps past the value so that the loop doesn't read it as a flag.
      return argv[++i];
    };
    if (const char* v = value("--assets")) o.assets = v;
    else if (const char* v2 = value("--out")) o.out = v2;
    else if (const char* v3 = value("--review")) o.reviewDir = v3;
    else {
      std::cerr << "usage: assetgen --assets DIR --out DIR [--review DIR]\n"
                   "  --review DIR also writes the contact sheet and the screens as PNG\n";
      return 2;
    }
  }
  if (o.assets.empty() || o.out.empty()) {
    std::cerr << "assetgen: --assets and --out are required\n";
    return 2;
  }
  try {
    int n = art::buildDataFolder(o);
    std::cout << "assetgen: wrote " << n << " files to " << o.out << "\n";
  } catch (const std::exception& e) {
    std::cerr << "assetgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
