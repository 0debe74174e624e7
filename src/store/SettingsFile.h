#pragma once
#include <cstddef>
#include <string>
#include <vector>

// What the player last chose in a window: kept in $XDG_CONFIG_HOME/pimbrook/settings.conf,
// lines "name = value":
//   scale = 2            (1..16; absent: the largest that fits the desktop)
//   fullscreen = off     (on | off)
//   sound = on
//   music = on
//   sound-volume = 10          (0..10, the effects)
//   music-volume = 10          (0..10)
//   backdrop = on              (the black backdrop at start)
//   pause-on-focus-loss = off
//   player = Ann               (the name the best runs give; absent: the account's name)
struct KeptSettings {
  static constexpr int MaxVolume = 10;
  int scale = 0;
  bool fullscreen = false;
  bool sound = true;
  bool music = true;
  int soundVolume = MaxVolume;
  int musicVolume = MaxVolume;
  bool backdrop = true;
  bool pauseOnFocusLoss = false;
  std::string player;  // empty: the account's name
  static constexpr std::size_t MaxPlayerBytes = 24;

  // Applies the file's lines over these, line by line as keys.conf is read: a line that does
  // not read is skipped and the others count. One problem per skipped line, naming it.
  std::vector<std::string> parse(const std::string& text);
  std::string text() const;
};

class SettingsFile {
 public:
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}
  // The kept settings, or the usual ones when there is no file. A file that cannot be read is
  // said once on standard error and the usual settings are used; it is never written then. A
  // line that does not read is named and skipped, the others count.
  KeptSettings load();
  // Writes them (when a setting changed), under a lock on the folder, after checking that the
  // file is still one the reader takes (a file it refused is left as it is, said once); the
  // file's link and permissions stay. A failure is said on standard error.
  void keep(const KeptSettings& settings);

 private:
  std::string path_;
  bool refused_ = false;
  bool saidRefused_ = false;
};
