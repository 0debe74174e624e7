#pragma once
#include <string>
#include <vector>

// Where the pictures, sounds and stages are, first match wins: the --data folder; the working
// directory; data/ beside the executable (or one folder up, as in the build tree, where the
// program sits in src/); share/pimbrook beside the executable's bin/ folder (an install moved
// to another prefix); the installed share folder. Apart from --data, a folder counts only when
// it holds the whole data set.
std::vector<std::string> dataFolderCandidates(const std::string& option, const std::string& executable);
// The data folder, or empty when no candidate holds the whole data set.
std::string findDataFolder(const std::string& option, const std::string& executable);
// Every file the game opens, relative to the data folder ("bmp/Title.bmp").
const std::vector<std::string>& dataSetFiles();
// The first file of the data set that `folder` lacks; empty when it holds them all.
std::string firstMissingDataFile(const std::string& folder);
// The path of the running program (empty if unknown).
std::string executablePath();

// Where F12 pictures go: the user's pictures folder ($XDG_PICTURES_DIR, else the one named in
// user-dirs.dirs, else ~/Pictures, whichever exists first), else
// $XDG_DATA_HOME/pimbrook/screenshots (~/.local/share/...), created if missing.
std::string screenshotFolder();
// The same folder, not made: where a start looks for temporary files a picture's write left.
std::string screenshotFolderName();
