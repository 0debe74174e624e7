#pragma once
#include <string>
#include <vector>

// Where the pictures, sounds and stages are, first match wins: the --data folder; the working
// directory if it holds dat/; data/ beside the executable (or one folder up, as in the build
// tree, where the program sits in src/); share/pimbrook beside the executable's bin/ folder (an
// install moved to another prefix); the installed share folder.
std::vector<std::string> dataFolderCandidates(const std::string& option, const std::string& executable);
std::string findDataFolder(const std::string& option, const std::string& executable);
// The path of the running program (empty if unknown).
std::string executablePath();

// Where F12 pictures go: the user's pictures folder ($XDG_PICTURES_DIR, else ~/Pictures if it
// exists), else $XDG_DATA_HOME/pimbrook/screenshots (~/.local/share/...). Created if missing.
std::string screenshotFolder();
