#pragma once
#include <string>
#include <vector>

// Where Debian's General MIDI soundfonts are, under a sounds folder (/usr/share/sounds; a test
// passes a tree of its own), in the order the music tries them: first the two alternatives that
// every GM soundfont package registers, sf2 then sf3 (each points at the installed font of
// highest priority, or the one the administrator chose), then the fonts those packages install,
// in case an alternative was removed: the small one the tune is made for first.
std::vector<std::string> debianSoundfonts(const std::string& soundsFolder);

// The first of them that can be read, or empty when none can.
std::string firstInstalledSoundfont(const std::string& soundsFolder);

// Empty when the path is a readable regular file, else why not.
std::string whyUnreadable(const std::string& path);

constexpr const char* SystemSoundsFolder = "/usr/share/sounds";
