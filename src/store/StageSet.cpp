/*
 * Loads, checks, writes and lists stage sets, each a folder or a tar or zip archive with a conf
 * file and the stage files it names. loadSet() chooses the folder or the archive reader; both
 * parse the conf, collect the stages in its order and end in checkStages(). So set.stages and
 * set.fields.stages run in step, and the writers rely on the same index meaning the same stage. A
 * function that fails returns false with the reason in error, and the set may then be partly
 * filled. installedSets() offers only what loadSet() accepts.
 */
#include "store/StageSet.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cctype>
#include <map>
#include <optional>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "stagefile/StageCheck.h"
#include "stagefile/StageData.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileBytes.h"
#include "platform/text/Printable.h"

namespace stageset {
namespace fs = std::filesystem;
namespace {

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  // An empty or all-blank text has no first character to keep, and substr() from npos would throw.
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Compares from the back and lowers only the letters of s, so "SET.ZIP" ends with ".zip" but end
// itself must be given in lower case. The size test comes first because equal() reads as many
// characters of s as end has.
bool endsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && std::equal(end.rbegin(), end.rend(), s.rbegin(),
                                              [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Each stage a stage file that keeps every rule, as the game will play it: every broken stage is
// named with every rule it breaks, in the stage file library's words.
bool checkStages(const StageSet& set, const std::string& where, std::string& error) {
  // The result is judged by whether error is still empty, so text left by the caller would fail a
  // good set.
  error.clear();
  for (std::size_t i = 0; i < set.stages.size(); ++i)
    if (const std::string problem = stage::playProblem(set.stages[i]); !problem.empty())
      error += (error.empty() ? "" : "; ") + where + "/" + set.fields.stages[i] + ": " + problem;
  return error.empty();
}

bool loadFolder(const std::string& folder, StageSet& set, std::string& error) {
  const std::string confPath = folder + "/" + kConfName;
  std::string text, why;
  // The comma expression sets the message and then returns false; the same form is used for
  // failures throughout.
  if (!readFileText(confPath, text, kMaxConfBytes, &why)) return error = confPath + ": " + why, false;
  if (!parseConf(text, set.fields, why)) return error = confPath + ": " + why, false;
  for (const std::string& name : set.fields.stages) {
    std::vector<std::uint8_t> bytes;
    // parseConf() has passed the name through plainFileName(), so it holds no slash and does not
    // start with a dot: the path names an entry directly in the folder.
    if (!stage::readFile(folder + "/" + name, bytes, &why)) return error = folder + "/" + name + ": " + why, false;
    // Added in the conf's order to a list loadSet() has emptied, which keeps stages[i] beside
    // fields.stages[i].
    set.stages.push_back(std::move(bytes));
  }
  return checkStages(set, folder, error);
}

// libarchive's text for its last error; it has none for some malformed archives (a zip
// header cut short), and a null pointer must never reach a string.
// Its text may quote the archive's own names and ends in a new line at times: quoted
// printably, without the new line (one message, one line).
std::string archiveError(archive* a) {
  const char* text = archive_error_string(a);
  std::string said = text ? text : "";
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  return said.empty() ? "the archive is malformed" : printable(said, 200);
}

// A name from inside an archive, quoted for a message: a terminal escape in it reaches the
// terminal as \x1B, and a 100 000-character name is cut.
std::string shown(const std::string& name) { return printable(name); }

// Lets the many early returns of loadArchive() release the reader.
struct ArchiveDeleter {
  void operator()(archive* a) const { archive_read_free(a); }
};

// The entries of an archive held in memory, each read to at most its bound.
bool loadArchive(const std::string& path, StageSet& set, std::string& error) {
  // libarchive reads from this buffer without copying it, so it must outlive the reader; declared
  // first, it is destroyed last.
  std::vector<unsigned char> data;
  std::string why;
  if (!readFileBytes(path, data, kMaxArchiveBytes, &why)) return error = path + ": " + why, false;
  std::unique_ptr<archive, ArchiveDeleter> a(archive_read_new());
  archive_read_support_format_tar(a.get());
  archive_read_support_format_zip(a.get());
  if (archive_read_open_memory(a.get(), data.data(), data.size()) != ARCHIVE_OK)
    return error = path + ": not a tar or zip archive: " + archiveError(a.get()), false;
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::string top;  // the one folder every entry may lie in
  archive_entry* entry = nullptr;
  int count = 0;
  for (int r; (r = archive_read_next_header(a.get(), &entry)) != ARCHIVE_EOF;) {
    // After a warning the entry can still be used; other results end the load.
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return error = path + ": " + archiveError(a.get()), false;
    // With 8 stages at most, the 21st entry ends the load. Folders count too, as they are skipped
    // only below.
    if (++count > 2 * kMaxStages + 4) return error = path + ": more entries than a set has", false;
    std::string name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
    const mode_t type = archive_entry_filetype(entry);
    // A folder entry brings no data; the files' own paths show which folder they lie in.
    if (type == AE_IFDIR) continue;
    // Links and devices have no content of their own to read. A hard link can carry the type of a
    // regular file, hence its separate test.
    if (type != AE_IFREG || archive_entry_hardlink(entry))
      return error = path + ": entry " + shown(name) + " is not a plain file", false;
    if (const auto slash = name.find('/'); slash != std::string::npos) {
      const std::string folder = name.substr(0, slash);
      // "myset/a.dat" sets top to myset and leaves the name a.dat; a later "other/b.dat" is
      // refused. "../a.dat" and "/a.dat" fail as well, since plainFileName() takes neither ".."
      // nor the empty text before a leading slash.
      if ((!top.empty() && folder != top) || !plainFileName(folder)) return error = path + ": entry " + shown(name) + " lies outside the set", false;
      top = folder;
      name = name.substr(slash + 1);
    }
    // Only the first folder was cut off, so "myset/sub/a.dat" arrives as "sub/a.dat" and fails on
    // its slash.
    if (!plainFileName(name)) return error = path + ": entry " + shown(name) + " has a name no set file has", false;
    // The folder is gone from the name by now, so "a.dat" and "myset/a.dat" count as the same
    // file.
    if (files.count(name)) return error = path + ": entry " + shown(name) + " comes twice", false;
    const std::size_t bound = name == kConfName ? kMaxConfBytes : stage::kMaxFileBytes;
    std::vector<std::uint8_t> bytes;
    char buffer[16384];
    for (la_ssize_t n; (n = archive_read_data(a.get(), buffer, sizeof buffer)) != 0;) {
      if (n < 0) return error = path + ": entry " + shown(name) + ": " + archiveError(a.get()), false;
      // Counts the unpacked bytes before they are added, so a small archive that unpacks to a huge
      // entry stops at the bound, whatever size its header gives.
      if (bytes.size() + static_cast<std::size_t>(n) > bound)
        return error = path + ": entry " + shown(name) + " is larger than " + std::to_string(bound) + " bytes", false;
      bytes.insert(bytes.end(), buffer, buffer + n);
    }
    files[name] = std::move(bytes);
  }
  // Looked up only after the last entry, because the conf may stand anywhere in the archive.
  auto conf = files.find(kConfName);
  if (conf == files.end()) return error = path + ": no " + kConfName + " in the archive", false;
  if (!parseConf(std::string(conf->second.begin(), conf->second.end()), set.fields, why))
    return error = path + ": " + kConfName + ": " + why, false;
  // Entries the conf does not name are left unused and are no error.
  for (const std::string& name : set.fields.stages) {
    auto f = files.find(name);
    if (f == files.end()) return error = path + ": " + kConfName + " names " + name + ", which the archive lacks", false;
    set.stages.push_back(f->second);
  }
  return checkStages(set, path, error);
}

}  // namespace

// The ban on a leading dot covers ".", ".." and hidden files. loadArchive() uses this test for the
// folder name too.
bool plainFileName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  // The ranges are spelled out because isalnum() depends on the locale.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
  });
}

// Counts UTF-8 characters by leaving out continuation bytes, which have the form 10xxxxxx. The é
// is C3 A9: C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, which makes one.
std::size_t characterCount(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The length is in characters, not bytes. Refusing control characters also keeps out line breaks,
// which would split a value over two lines of the conf.
bool plainFieldText(const std::string& text) {
  return characterCount(text) <= kMaxFieldLength &&
         std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool parseConf(const std::string& text, Fields& fields, std::string& error) {
  fields = {};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::map<std::string, bool> seen;
  // Holds number by reference, so a message names the line being read at that moment.
  auto fail = [&](const std::string& why) { return error = "line " + std::to_string(number) + ": " + why, false; };
  while (std::getline(in, line)) {
    ++number;
    // getline() leaves the \r of a Windows line ending, and trim() does not cut it;
    // plainFieldText() would then refuse the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = trim(line);
    // A comment mark counts only at the start of a line: "title = Level #2" keeps its #2.
    if (t.empty() || t[0] == '#' || t[0] == ';') continue;
    const auto eq = t.find('=');
    if (eq == std::string::npos) return fail("\"" + printable(t, 40) + "\" is no \"key = value\" line");
    const std::string key = trim(t.substr(0, eq)), value = trim(t.substr(eq + 1));
    if (!plainFieldText(value)) return fail("the " + key + " is longer than " + std::to_string(kMaxFieldLength) + " characters or holds control characters");
    if (key == "stage") {
      if (!plainFileName(value)) return fail("stage file name \"" + printable(value, 40) + "\" is not a plain file name in the set's folder");
      // A repeated name is refused, so each stage in the list has a file name of its own when the
      // set is written out.
      if (std::find(fields.stages.begin(), fields.stages.end(), value) != fields.stages.end()) return fail("stage " + value + " is named twice");
      if (static_cast<int>(fields.stages.size()) == kMaxStages) return fail("more than 8 stages");
      fields.stages.push_back(value);
      continue;
    }
    std::string* field = key == "title" ? &fields.title : key == "author" ? &fields.author : key == "version" ? &fields.version
                       : key == "licence" || key == "license" ? &fields.licence : nullptr;
    if (!field) return fail("unknown key \"" + printable(key, 40) + "\" (title, author, version, licence, stage)");
    // Kept apart from the field's text, so a key given with an empty value counts as given:
    // "author =" and then "author = Ann" is refused.
    if (seen[key]) return fail(key + " given twice");
    seen[key] = true;
    *field = value;
  }
  number = 0;
  // Title and stages are required, the other fields may be missing. An empty title, as from "title
  // =", fails here too.
  if (fields.title.empty()) return error = "no title", false;
  if (fields.stages.empty()) return error = "no stage", false;
  return true;
}

// The reverse of parseConf(). Values go in unescaped, so they must be ones plainFieldText()
// accepts, without blanks at their ends, to read back the same.
std::string confText(const Fields& f) {
  std::string t = "# A Pimbrook stage set: its stages are played in the order given here.\n";
  t += "title = " + f.title + "\n";
  if (!f.author.empty()) t += "author = " + f.author + "\n";
  if (!f.version.empty()) t += "version = " + f.version + "\n";
  if (!f.licence.empty()) t += "licence = " + f.licence + "\n";
  for (const std::string& s : f.stages) t += "stage = " + s + "\n";
  return t;
}

bool isArchiveName(const std::string& path) { return endsWith(path, ".tar") || endsWith(path, ".zip"); }

bool loadSet(const std::string& path, StageSet& set, std::string& error) {
  // Both loaders add to set.stages, so stages left from an earlier load would put the two lists
  // out of step.
  set = {};
  std::error_code ec;
  // Asked before the name, so a folder called x.zip loads as a folder. A missing path is no folder
  // either: x.zip then fails when it is read, and other names get the message below.
  if (fs::is_directory(path, ec)) return loadFolder(path, set, error);
  if (!isArchiveName(path)) {
    error = path + ": neither a set's folder nor a .tar or .zip archive";
    return false;
  }
  return loadArchive(path, set, error);
}

bool saveFolder(const std::string& folder, const StageSet& set, std::string& error) {
  std::error_code ec;
  // The error is dropped: if the folder could not be made, the first write into it fails and gives
  // the reason.
  fs::create_directories(folder, ec);
  for (std::size_t i = 0; i < set.stages.size(); ++i) {
    std::string why;
    if (!stage::writeFile(folder + "/" + set.fields.stages[i], set.stages[i], &why))
      return error = folder + "/" + set.fields.stages[i] + ": " + why, false;
  }
  // Written after the stages, so a new folder where a stage failed has no conf and does not load
  // as a set.
  const std::string why = writeFileAtomically(folder + "/" + kConfName, confText(set.fields));
  if (!why.empty()) return error = folder + "/" + kConfName + ": " + why, false;
  return true;
}

namespace {
struct WriterDeleter {
  void operator()(archive* a) const { archive_write_free(a); }
};
// libarchive hands over finished blocks here and expects the number of bytes taken; a smaller
// number would count as a failed write.
la_ssize_t appendTo(archive*, void* out, const void* data, size_t size) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
  return static_cast<la_ssize_t>(size);
}
}  // namespace

// Builds the whole archive in memory and writes the file only at the end, so an error on the way
// leaves an archive already at path untouched.
bool writeArchive(const std::string& path, const StageSet& set, std::string& error) {
  std::unique_ptr<archive, WriterDeleter> a(archive_write_new());
  const bool zip = endsWith(path, ".zip");
  // A name that does not end in .zip gives a tar; the name is not checked further.
  if ((zip ? archive_write_set_format_zip(a.get()) : archive_write_set_format_pax_restricted(a.get())) != ARCHIVE_OK)
    return error = path + ": " + archiveError(a.get()), false;
  std::string out;
  if (archive_write_open(a.get(), &out, nullptr, appendTo, nullptr) != ARCHIVE_OK)
    return error = path + ": " + archiveError(a.get()), false;
  auto add = [&](const std::string& name, const void* data, std::size_t size) {
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(e.get(), name.c_str());
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    // The size goes into the header, ahead of the data, so it must be known and exact before the
    // header is written.
    archive_entry_set_size(e.get(), static_cast<la_int64_t>(size));
    archive_entry_set_mtime(e.get(), 0, 0);  // the same set gives the same archive
    if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK ||
        archive_write_data(a.get(), data, size) != static_cast<la_ssize_t>(size))
      return error = path + ": " + archiveError(a.get()), false;
    return true;
  };
  const std::string conf = confText(set.fields);
  if (!add(kConfName, conf.data(), conf.size())) return false;
  for (std::size_t i = 0; i < set.stages.size(); ++i)
    if (!add(set.fields.stages[i], set.stages[i].data(), set.stages[i].size())) return false;
  // Closing writes the archive's end, such as a zip's central directory, through appendTo(). Only
  // after it is out complete, so it must come before the file is written.
  if (archive_write_close(a.get()) != ARCHIVE_OK) return error = path + ": " + archiveError(a.get()), false;
  const std::string why = writeFileAtomically(path, out);
  if (!why.empty()) return error = path + ": " + why, false;
  return true;
}

std::vector<Installed> installedSets(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that is missing or cannot be opened gives an empty list; an error midway ends the
  // listing with the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) names.push_back(it->path().string());
  // Folders are listed in no fixed order, so sorting keeps the title's list, and the choice of the
  // first 64, the same from one start to the next.
  std::sort(names.begin(), names.end());
  // Only folders and archives were meant as sets: other files (a note beside the sets, hidden
  // files) are no sets, say nothing and do not count towards the 64 read.
  std::vector<std::string> meant;
  for (const std::string& path : names) {
    const std::string name = fs::path(path).filename().string();
    std::error_code isFolder;
    if (!name.empty() && name[0] != '.' && (fs::is_directory(path, isFolder) || isArchiveName(path))) meant.push_back(path);
    // Counted before loading, so a set that turns out broken still uses one of the 64 places.
    if (meant.size() == 64) break;  // a folder of sets, not of everything
  }
  std::vector<Installed> sets;
  for (const std::string& path : meant) {
    StageSet set;
    std::string error;
    if (loadSet(path, set, error))
      sets.push_back({path, set.fields.title});
    else  // said why it is not offered
      std::fprintf(stderr, "pimbrook: a stage set is left out of the title's list: %s\n", printable(error, 1000).c_str());
  }
  return sets;
}

}  // namespace stageset
