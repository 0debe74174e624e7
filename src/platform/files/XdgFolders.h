#pragma once
#include <string>

// One XDG base folder: $VARIABLE when it is an absolute path (unset, empty or relative counts
// as unset, as the XDG base directory rules say), else $HOME/UNDER_HOME; empty when neither
// gives a folder. For example xdgBaseFolder("XDG_CONFIG_HOME", ".config").
std::string xdgBaseFolder(const char* variable, const char* underHome);
