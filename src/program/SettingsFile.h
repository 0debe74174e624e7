#pragma once
#include <string>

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

  // Applies the file's lines over these; false with a one-line message naming the line.
  bool parse(const std::string& text, std::string& error);
  std::string text() const;
};

class SettingsFile {
 public:
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}
  // The kept settings, or the usual ones when there is no file; a file that cannot be read or
  // parsed is said once on standard error and the usual settings are used.
  KeptSettings load() const;
  // Writes them (when a setting changed); a failure is said on standard error.
  void keep(const KeptSettings& settings) const;

 private:
  std::string path_;
};
