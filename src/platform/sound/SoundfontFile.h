#pragma once
#include <string>

// Whether a file is a soundfont at all, looked at before the synthesiser library opens it:
// the library's own complaint about anything else (/etc/passwd) is not a line for the player,
// and some of its loaders report on the terminal themselves. A SoundFont 2 file is a RIFF file
// of form "sfbk"; the library also reads DLS ("DLS "). Empty when it is one, else why not in
// the player's words.
std::string soundfontFileProblem(const std::string& path);
