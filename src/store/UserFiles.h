#pragma once
#include <cstddef>
#include <string>

// Where the game keeps what it remembers for the player, after the XDG base directories:
// $XDG_DATA_HOME/pimbrook/NAME (else ~/.local/share/...) for what the game wrote down (the high
// score), $XDG_CONFIG_HOME/pimbrook/NAME (else ~/.config/...) for what the player chose. A
// variable that is unset, empty or not an absolute path counts as unset. Empty when neither it
// nor HOME gives a folder.
std::string userDataFile(const std::string& name);
std::string userConfigFile(const std::string& name);

// Writes a whole file atomically, making its folder first. Empty on success, else why not.
std::string writeUserFile(const std::string& path, const std::string& text);
// Makes the folder of a kept file (and those above it). Empty on success, else why not.
std::string makeUserFolder(const std::string& path);
// Names the folder a kept file is in, for a lock on it (FolderLock).
std::string userFolderOf(const std::string& path);
// The one line to say when neither HOME nor the XDG variables give a folder, so nothing the
// player does (a high score, a setting) can be kept; empty when there is a folder.
std::string nothingKeptLine();

// Reads a kept file with the bounded reader. No file there (or no path) is not an error:
// true with `text` empty and `absent` set.
bool readUserFile(const std::string& path, std::string& text, std::size_t maxBytes, bool& absent,
                  std::string& why);
