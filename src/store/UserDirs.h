#pragma once
#include <string>

// The user's special folders as xdg-user-dirs keeps them in $XDG_CONFIG_HOME/user-dirs.dirs
// (~/.config/user-dirs.dirs): lines of the form XDG_PICTURES_DIR="$HOME/Bilder".

// The folder `key` names in the file's text (the value with "$HOME" put in); empty when the key
// is missing, malformed, or names the home folder itself (which is how a folder is switched off).
std::string userDirFromText(const std::string& text, const std::string& key, const std::string& home);
// The Pictures folder of the player's user-dirs.dirs; empty when none is named.
std::string userPicturesFolder();
