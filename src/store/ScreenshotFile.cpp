#include "store/ScreenshotFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/picture/Bitmap.h"
#include "store/DataFolder.h"

// The note is for the window, which shows it over the picture for two seconds; the path is
// written out whole (the Japanese faces draw '~' as an overline).
std::string saveScreenshotPicture(const TBitmap& picture) {
  const std::filesystem::path folder = screenshotFolder();
  for (int n = 1; n < 10000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "pimbrook-%03d.png", n);
    const std::string path = (folder / name).string();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) continue;
    std::string why;
    bool saved = picture.saveToPng(path, &why);
    if (saved)
      std::printf("pimbrook: saved the picture as %s\n", path.c_str());
    else
      std::fprintf(stderr, "pimbrook: cannot write %s: %s\n", path.c_str(), why.c_str());
    std::fflush(stdout);
    return (saved ? "Saved " : "Cannot write ") + path;
  }
  return "No free picture name in " + folder.string();
}
