#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A stage set: a folder holding set.conf and its stage files, played as the game plays its own
// eight stages (the ending follows the last), or the same shared as one .tar or .zip archive.
//
//   # set.conf
//   title = Night shift
//   author = A. Modder
//   version = 1.0
//   licence = CC-BY-4.0
//   stage = first.dat        ; 1 to 8 lines, in the order they are played
//   stage = second.dat
//
// Everything read is bounded and checked: set.conf (64 KiB, known keys, plain stage file names
// in the set's own folder), each stage (a stage file that keeps every rule), an archive (16 MiB,
// regular entries only, nothing outside the set, no entry past its own bound).
namespace stageset {

inline constexpr int kMaxStages = 8;
inline constexpr std::size_t kMaxConfBytes = 64 * 1024;
inline constexpr std::size_t kMaxArchiveBytes = 16u << 20;
inline constexpr std::size_t kMaxFieldLength = 120;  // characters, not bytes
inline constexpr const char* kConfName = "set.conf";

struct Fields {
  std::string title, author, version, licence;
  std::vector<std::string> stages;  // file names within the set, in play order
  bool operator==(const Fields&) const = default;
};

// False with "line N: why" when the text is no set.conf.
bool parseConf(const std::string& text, Fields& fields, std::string& error);
std::string confText(const Fields& fields);
// A name a stage file may have in a set: letters, digits, '.', '-', '_'; not starting with '.'.
bool plainFileName(const std::string& name);
// The text of a field that set.conf can hold: one line, no control characters, at most
// kMaxFieldLength characters (a UTF-8 character of several bytes counts once).
bool plainFieldText(const std::string& text);
// The characters of UTF-8 text: its bytes but those that continue a character.
std::size_t characterCount(const std::string& text);

struct StageSet {
  Fields fields;
  std::vector<std::vector<std::uint8_t>> stages;  // the bytes of each stage, in play order
};

// Reads a set from its folder or its archive (.tar or .zip); the error names the file at fault.
bool loadSet(const std::string& path, StageSet& set, std::string& error);
// Writes set.conf and the stages into a folder (made if missing), each file atomically.
bool saveFolder(const std::string& folder, const StageSet& set, std::string& error);
// Writes the set as one archive, tar or zip by the name's ending, atomically.
bool writeArchive(const std::string& path, const StageSet& set, std::string& error);
bool isArchiveName(const std::string& path);

// The sets installed in a folder (each a set folder or an archive), by their titles, in the
// order of their names; a folder or archive that does not read as a set is left out, with one
// line on standard error saying why.
struct Installed {
  std::string path, title;
};
std::vector<Installed> installedSets(const std::string& folder);

}  // namespace stageset
