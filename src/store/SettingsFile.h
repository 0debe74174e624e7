#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/KeptFile.h"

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
  explicit SettingsFile(std::string path);
  // The kept settings, or the usual ones when there is no file. A file that cannot be read is
  // said once on standard error and the usual settings are used; it is never written then. A
  // line that does not read is named and skipped, the others count.
  KeptSettings load();
  // Keeps what changed since the last call: under a lock on the folder the file is read again
  // and only the lines of the settings this run changed are written, every other line (unknown
  // ones, comments, their order, another game's change) kept as it stands. A new or damaged
  // file gets every setting. A refused file is left as it is; the file's link and permissions
  // stay; each kind of failure is said once.
  void keep(const KeptSettings& settings);

 private:
  KeptFile file_;
  KeptSettings last_;                // as read at start, then as last kept
  std::vector<std::string> changed_;  // the settings this run changed, by name
};
