#pragma once
#include <string>

// Builds the game's whole data folder (bmp/, wav/, mid/, dat/, icons/) from assets/.
namespace art {

struct BuildOptions {
  std::string assets;     // the assets/ folder
  std::string out;        // the data folder to write
  std::string reviewDir;  // if set: contact sheet and screens as PNG for looking at
};

// Throws std::runtime_error naming what failed. Returns the number of files written.
int buildDataFolder(const BuildOptions& options);

}  // namespace art
