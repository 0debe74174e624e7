#pragma once
#include <string>

// The game names its files in its own form (".\bmp\Title.bmp"). These turn such a name into a
// path under the data folder, keeping the exact case of every part.
void setDataFolder(const std::string& folder);
const std::string& dataFolder();
std::string gamePath(const std::string& gameName);
// "crush2.wav" for ".\wav\crush2.wav": the part after the last separator.
const char* gameBaseName(const char* gameName);
