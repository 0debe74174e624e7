// Stage sets: set.conf, the folder and the archive forms, and what the reader refuses.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

#include <filesystem>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "stagefile/StageData.h"
#include "editor/StageEdit.h"
#include "platform/files/FileBytes.h"
#include "store/StageSet.h"
#include "app/StageSetRun.h"

namespace {
namespace fs = std::filesystem;
using stageset::Fields;
using stageset::StageSet;

// Builds stage sets as folders, tars and zips in the temporary folder, reads them back, and
// compares either the fields and stage bytes or the words of a refusal. threeStages gives the
// well-formed set that the saving and listing tests write through stageset's own functions, while
// makeTar and zipClaimingMore let a test choose what an archive holds. The tests go from the text
// of set.conf to one set on disk, then to a folder of installed sets and to opening them by
// choice. Scratch paths have fixed names, so each is cleared before use of whatever an aborted run
// left there.
fs::path scratch(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("stage-set-test-" + name);
  fs::remove_all(p);
  return p;
}

// stages[i] holds the bytes of the file named by fields.stages[i], so both lists must keep the
// same length and order. The desks stand at (7, 7), (7, 8) and (7, 9): a reader that mixed up the
// order would fail the comparison.
StageSet threeStages() {
  StageSet set;
  set.fields = {"Three rooms", "A. Modder", "1.2", "CC-BY-4.0", {"one.dat", "two.dat", "three.dat"}};
  for (int i = 0; i < 3; ++i) {
    stage::StageData s = editor::newStage();
    s.floorAt(7, 7 + i) = {16, stage::kObstacle};  // a desk, somewhere else in each
    set.stages.push_back(stage::toBytes(s));
  }
  return set;
}

TEST(StageSetConf, ReadsItsFieldsAndRefusesWhatIsNoSetConf) {
  Fields f;
  std::string error;
  // One text covers what is tolerated: a comment line, spaces around a value or none around the
  // equals sign, a carriage return before the line end, and the spelling license, though the
  // unknown-key message lists licence. The version is not given and reads as an empty string.
  ASSERT_TRUE(stageset::parseConf("# a set\ntitle = Night shift \nauthor=Me\r\nlicense = CC0\nstage = a.dat\nstage = b-2.dat\n", f, error)) << error;
  EXPECT_EQ(f, (Fields{"Night shift", "Me", "", "CC0", {"a.dat", "b-2.dat"}}));
  Fields again;
  // This holds confText and parseConf to each other without fixing the layout of the written text.
  ASSERT_TRUE(stageset::parseConf(stageset::confText(f), again, error)) << error;
  EXPECT_EQ(again, f);

  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"stage = a.dat\n", "no title"},
      {"title = T\n", "no stage"},
      {"title = T\nstage = ../a.dat\n", "line 2: stage file name \"../a.dat\" is not a plain file name in the set's folder"},
      {"title = T\nstage = /etc/passwd\n", "line 2: stage file name \"/etc/passwd\" is not a plain file name in the set's folder"},
      {"title = T\nstage = .hidden\n", "line 2: stage file name \".hidden\" is not a plain file name in the set's folder"},
      {"title = T\nstage = a.dat\nstage = a.dat\n", "line 3: stage a.dat is named twice"},
      {"title = T\ntitle = U\nstage = a\n", "line 2: title given twice"},
      {"title = T\ncolour = red\n", "line 2: unknown key \"colour\" (title, author, version, licence, stage)"},
      {"title = T\njust words\n", "line 2: \"just words\" is no \"key = value\" line"},
      {"title = T\x01\n", "line 1: the title is longer than 120 characters or holds control characters"},
      {"title = T\nstage=1\nstage=2\nstage=3\nstage=4\nstage=5\nstage=6\nstage=7\nstage=8\nstage=9\n", "line 10: more than 8 stages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(stageset::parseConf(c.text, f, error));
    EXPECT_EQ(error, c.error);
  }
  // One character past the limit of 120. Only the refusal is checked, as the control character
  // case above already holds the message that covers both reasons.
  EXPECT_FALSE(stageset::parseConf("title = " + std::string(121, 'x') + "\nstage = a\n", f, error));
}

// The same set from its folder, its tar and its zip; archives carry no time or owner, so the
// same set makes the same archive.
TEST(StageSetFiles, AFolderATarAndAZipHoldTheSameSet) {
  const StageSet set = threeStages();
  const fs::path folder = scratch("folder");
  std::string error;
  ASSERT_TRUE(stageset::saveFolder(folder.string(), set, error)) << error;
  for (const std::string ending : {".tar", ".zip"}) {
    SCOPED_TRACE(ending);
    // scratch clears the path but creates nothing, so the writer makes the file. The ending is all
    // that differs between the two rounds.
    const fs::path archive = scratch("shared" + ending);
    ASSERT_TRUE(stageset::writeArchive(archive.string(), set, error)) << error;
    std::vector<unsigned char> first, second;
    ASSERT_TRUE(readFileBytes(archive.string(), first, 1 << 24));
    // The second write goes over the first file, so equal bytes also show that nothing of the
    // earlier archive is left behind.
    ASSERT_TRUE(stageset::writeArchive(archive.string(), set, error)) << error;
    ASSERT_TRUE(readFileBytes(archive.string(), second, 1 << 24));
    EXPECT_EQ(first, second);
    StageSet read;
    ASSERT_TRUE(stageset::loadSet(archive.string(), read, error)) << error;
    EXPECT_EQ(read.fields, set.fields);
    EXPECT_EQ(read.stages, set.stages);
    fs::remove(archive);
  }
  StageSet read;
  ASSERT_TRUE(stageset::loadSet(folder.string(), read, error)) << error;
  EXPECT_EQ(read.fields, set.fields);
  EXPECT_EQ(read.stages, set.stages);

  // A stage that breaks a rule is refused with the rule's words, naming the file.
  stage::StageData broken = editor::newStage();
  // Without actors the stage is still a full 1024 bytes of cells, so it passes the layout check
  // and is refused by a later rule.
  broken.actors.clear();
  ASSERT_TRUE(stage::saveFile((folder / "two.dat").string(), broken));
  EXPECT_FALSE(stageset::loadSet(folder.string(), read, error));
  EXPECT_EQ(error, (folder / "two.dat").string() + ": rule 'one-player' broken: no player");
  // set.conf still names two.dat. Only the path and the colon are looked for; the reason after
  // them is left open.
  fs::remove(folder / "two.dat");
  EXPECT_FALSE(stageset::loadSet(folder.string(), read, error));
  EXPECT_NE(error.find((folder / "two.dat").string() + ": "), std::string::npos) << error;
  fs::remove_all(folder);
}

// An archive made by hand, entry by entry: {name, bytes, type}.
struct Entry {
  std::string name{}, bytes{};
  // {name, bytes} alone makes a plain file. A symbolic link needs all four members, with bytes
  // left empty.
  mode_t type = AE_IFREG;
  std::string link{};
};
fs::path makeTar(const std::string& name, const std::vector<Entry>& entries) {
  const fs::path path = scratch(name);
  archive* a = archive_write_new();
  // The format must be set before the file is opened. Restricted pax adds an extended header only
  // where a plain one cannot hold a field, which is how a 100 000-character name gets into the
  // archive.
  archive_write_set_format_pax_restricted(a);
  archive_write_open_filename(a, path.c_str());
  for (const Entry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_filetype(entry, e.type);
    archive_entry_set_perm(entry, 0644);
    if (!e.link.empty()) archive_entry_set_symlink(entry, e.link.c_str());
    // The size belongs to the header, so it must be set before the header is written. Folders and
    // links have no data and give 0.
    archive_entry_set_size(entry, e.type == AE_IFREG ? static_cast<la_int64_t>(e.bytes.size()) : 0);
    archive_write_header(a, entry);
    if (e.type == AE_IFREG) archive_write_data(a, e.bytes.data(), e.bytes.size());
    archive_entry_free(entry);
  }
  archive_write_close(a);
  archive_write_free(a);
  return path;
}

TEST(StageSetFiles, AnArchiveIsReadWithinItsBoundsAndHoldsNothingButTheSet) {
  const std::vector<std::uint8_t> good = stage::toBytes(editor::newStage());
  // Built from iterators and not from a C string, so the zero bytes of a stage are kept.
  const std::string stageBytes(good.begin(), good.end());
  const std::string conf = "title = T\nstage = a.dat\n";
  std::string error;
  StageSet read;
  // One folder around the set is fine (an archive of the set's folder).
  ASSERT_TRUE(stageset::loadSet(makeTar("wrapped.tar", {{"myset/", "", AE_IFDIR}, {"myset/set.conf", conf}, {"myset/a.dat", stageBytes}}).string(), read, error)) << error;
  EXPECT_EQ(read.fields.title, "T");

  struct Case {
    const char* what;
    std::vector<Entry> entries;
    const char* says;
  };
  // In the two folders case set.conf comes first, under x/, so y/a.dat is the entry said to lie
  // outside. The stage past its bound has 1048577 bytes, one more than allowed.
  const Case cases[] = {
      {"a way out of the set", {{"set.conf", conf}, {"../a.dat", stageBytes}}, "entry ../a.dat lies outside the set"},
      {"two folders", {{"x/set.conf", conf}, {"y/a.dat", stageBytes}}, "entry y/a.dat lies outside the set"},
      {"a symbolic link", {{"set.conf", conf}, {"a.dat", "", AE_IFLNK, "/etc/passwd"}}, "entry a.dat is not a plain file"},
      {"a stage past its bound", {{"set.conf", conf}, {"a.dat", std::string(stage::kMaxFileBytes + 1, '\0')}}, "entry a.dat is larger than 1048576 bytes"},
      {"no set.conf", {{"a.dat", stageBytes}}, "no set.conf in the archive"},
      {"a stage missing", {{"set.conf", "title = T\nstage = b.dat\n"}, {"a.dat", stageBytes}}, "set.conf names b.dat, which the archive lacks"},
      {"a name twice", {{"set.conf", conf}, {"a.dat", stageBytes}, {"a.dat", stageBytes}}, "entry a.dat comes twice"},
      {"a bad set.conf", {{"set.conf", "stage = a.dat\n"}, {"a.dat", stageBytes}}, "set.conf: no title"},
      {"a short stage", {{"set.conf", conf}, {"a.dat", "abc"}}, "a.dat: rule 'file-layout' broken: file of 3 bytes is shorter than the 1024 bytes of its cell sections"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path tar = makeTar("case.tar", c.entries);
    EXPECT_FALSE(stageset::loadSet(tar.string(), read, error));
    // Only a part is looked for, as the message also carries the path of the temporary archive.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    fs::remove(tar);
  }
  // 31 entries, where a full set has nine: set.conf and 8 stages. The extra ones are good stages
  // with plain names, so neither name nor content gives an earlier reason to stop.
  std::vector<Entry> many{{"set.conf", conf}};
  for (int i = 0; i < 30; ++i) many.push_back({"x" + std::to_string(i) + ".dat", stageBytes});
  EXPECT_FALSE(stageset::loadSet(makeTar("many.tar", many).string(), read, error));
  EXPECT_NE(error.find("more entries than a set has"), std::string::npos) << error;

  // Not an archive at all, and a file that is neither folder nor archive.
  const fs::path junk = scratch("junk.zip");
  // The .zip ending gets this file tried as an archive, and its bytes fail there. /etc/hostname
  // below has no such ending and is turned away in other words.
  ASSERT_TRUE(stage::writeFile(junk.string(), std::vector<std::uint8_t>(100, 7)));
  EXPECT_FALSE(stageset::loadSet(junk.string(), read, error));
  EXPECT_NE(error.find("not a tar or zip archive"), std::string::npos) << error;
  EXPECT_FALSE(stageset::loadSet("/etc/hostname", read, error));
  EXPECT_EQ(error, "/etc/hostname: neither a set's folder nor a .tar or .zip archive");
}

// A zip of one stored set.conf whose headers claim 5 bytes more than it holds: libarchive
// says "ZIP uncompressed data is wrong size (read 24, expected 29)" with a new line at the end.
fs::path zipClaimingMore(const std::string& name) {
  const std::string text = "title = T\nstage = a.dat\n", file = "set.conf";
  // CRC-32 as zip uses it: start from all ones, shift right, invert at the end. 0u - (crc & 1u) is
  // all ones when the low bit is set and 0 otherwise, which mixes in the polynomial without a
  // branch. The checksum is right for the text, so the false size is what gets reported.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : text) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  std::string out;
  // Zip numbers are little-endian, low byte first: put(20, 2) adds 0x14 and then 0x00.
  auto put = [&](std::uint32_t v, int bytes) { for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF); };
  const auto size = static_cast<std::uint32_t>(text.size()), named = static_cast<std::uint32_t>(file.size());
  // The local header. Method 0 means stored, where packed and unpacked size must agree; here they
  // are 24 and 24 + 5 = 29.
  put(0x04034B50, 4), put(20, 2), put(0, 2), put(0, 2), put(0, 4), put(crc, 4), put(size, 4), put(size + 5, 4);
  put(named, 2), put(0, 2), out += file + text;
  // Offset of the central directory: 30 bytes of header, 8 of name and 24 of text make 62. Its
  // record repeats the false size, so the two places agree with each other.
  const auto central = static_cast<std::uint32_t>(out.size());
  put(0x02014B50, 4), put(20, 2), put(20, 2), put(0, 2), put(0, 2), put(0, 4), put(crc, 4), put(size, 4), put(size + 5, 4);
  put(named, 2), put(0, 2), put(0, 2), put(0, 2), put(0, 2), put(0, 4), put(0, 4), out += file;
  // Taken before the end record is added, which must not count: 46 bytes of record and 8 of name
  // make 54.
  const auto centralSize = static_cast<std::uint32_t>(out.size()) - central;
  put(0x06054B50, 4), put(0, 2), put(0, 2), put(1, 2), put(1, 2), put(centralSize, 4), put(central, 4), put(0, 2);
  const fs::path path = scratch(name);
  // The stream is a temporary, so the file is flushed and closed by the end of this statement,
  // before a caller reads it.
  std::ofstream(path, std::ios::binary) << out;
  return path;
}

// What an archive names reaches the terminal quoted and short: an entry named with terminal
// escapes (one sets the window title, one clears the screen) shows them as \x1B, a
// 100 000-character pax name is cut, and libarchive's own text keeps to the one line.
TEST(StageSetFiles, AnArchivesNamesAndMessagesAreQuotedOnOneShortLine) {
  const std::vector<std::uint8_t> good = stage::toBytes(editor::newStage());
  const std::string stageBytes(good.begin(), good.end());
  const std::string conf = "title = T\nstage = a.dat\n";
  struct Case {
    const char* what;
    // Called inside the loop, not while the table is built: two cases share the name quoted.tar,
    // and the second would replace the first's file.
    std::function<fs::path()> make;
    std::string says;
  };
  // The expected texts double the backslash, so they look for the four visible characters of an
  // escape and not for the control byte itself.
  const Case cases[] = {
      {"terminal escapes", [&] { return makeTar("quoted.tar", {{"set.conf", conf}, {"\x1b]0;owned\x07\x1b[2J.dat", stageBytes}}); },
       ": entry \\x1B]0;owned\\x07\\x1B[2J.dat has a name no set file has"},
      {"a 100 000-character name", [&] { return makeTar("quoted.tar", {{"set.conf", conf}, {std::string(100000, 'x'), stageBytes}}); },
       ": entry " + std::string(80, 'x') + "... has a name no set file has"},
      {"libarchive's text ending in a new line", [] { return zipClaimingMore("quoted.zip"); },
       ": entry set.conf: ZIP uncompressed data is wrong size (read 24, expected 29)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path archive = c.make();
    StageSet read;
    std::string error;
    EXPECT_FALSE(stageset::loadSet(archive.string(), read, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error.substr(0, 300);
    // An uncut name would give more than 100 000 characters. The failure output is cut to 300 too,
    // so a failing run does not flood the terminal.
    EXPECT_LT(error.size(), 400u);
    // Below 0x20 lie the escape, the bell and the new line. Without the cast, bytes from 0x80 up
    // would be negative where char is signed and would count as control characters.
    EXPECT_TRUE(std::none_of(error.begin(), error.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        << error.substr(0, 300);
    fs::remove(archive);
  }
}

TEST(StageSetFiles, InstalledSetsAreOfferedByTitleInTheOrderOfTheirNames) {
  const fs::path sets = scratch("installed");
  fs::create_directories(sets);
  StageSet set = threeStages();
  std::string error;
  // The titles sort the other way round from the names, Archived before Zebra crossing, so the
  // order found cannot come from the titles.
  set.fields.title = "Zebra crossing";
  ASSERT_TRUE(stageset::saveFolder((sets / "a-folder").string(), set, error)) << error;
  set.fields.title = "Archived";
  ASSERT_TRUE(stageset::writeArchive((sets / "b.zip").string(), set, error)) << error;
  // An empty folder has no set.conf; it is left out and does not stop the listing.
  fs::create_directories(sets / "c-not-a-set");
  const std::vector<stageset::Installed> found = stageset::installedSets(sets.string());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].title, "Zebra crossing");
  EXPECT_EQ(found[1].title, "Archived");
  EXPECT_EQ(found[1].path, (sets / "b.zip").string());
  EXPECT_TRUE(stageset::installedSets((sets / "none").string()).empty());
  fs::remove_all(sets);
}

// Of a crowded sets folder, the first 64 sets by name are read; notes and hidden files beside
// them do not count towards those 64.
TEST(StageSetFiles, TheFirst64SetsByNameAreOfferedWhateverLiesBeside) {
  const fs::path sets = scratch("crowded");
  fs::create_directories(sets);
  StageSet set = threeStages();
  std::string error;
  // Numbers from 100 all have three digits, so the order of the text is the order of the numbers.
  // 65 sets are one too many: set-164 is left out.
  for (int i = 0; i < 65; ++i) {
    set.fields.title = "Set " + std::to_string(100 + i);
    ASSERT_TRUE(stageset::saveFolder((sets / ("set-" + std::to_string(100 + i))).string(), set, error)) << error;
  }
  for (int i = 0; i < 100; ++i) {
    // Both kinds of name sort before set-, so they would use up the 64 places if entries were
    // counted before being checked.
    std::ofstream(sets / (".hidden-" + std::to_string(i))) << "x";
    std::ofstream(sets / ("a-note-" + std::to_string(i) + ".txt")) << "x";
  }
  const std::vector<stageset::Installed> found = stageset::installedSets(sets.string());
  ASSERT_EQ(found.size(), 64u);
  EXPECT_EQ(found.front().title, "Set 100");
  EXPECT_EQ(found.back().title, "Set 163");
  fs::remove_all(sets);
}

// A set the title listed that no longer reads when it is chosen (taken away, damaged) is left
// with one line, however often the player goes round to it.
TEST(StageSetFiles, ASetThatStoppedReadingIsSaidOnceARun) {
  const fs::path sets = scratch("stopped");
  fs::create_directories(sets);
  StageSet set = threeStages();
  std::string error;
  ASSERT_TRUE(stageset::writeArchive((sets / "gone.zip").string(), set, error)) << error;
  ASSERT_TRUE(stageset::writeArchive((sets / "kept.zip").string(), set, error)) << error;
  OfferedSets offered;
  offered.sets = stageset::installedSets(sets.string());
  ASSERT_EQ(offered.sets.size(), 2u);
  // Cut after the listing, so the set keeps its place in offered.sets. Ten bytes are less than one
  // 30-byte zip file header, so opening it must fail.
  fs::resize_file(sets / "gone.zip", 10);
  testing::internal::CaptureStderr();
  StageSource stages;
  // The broken set must fail on each of the four visits, though it is reported once. Opening the
  // good set in between shows that a success does not start the reporting afresh.
  for (int visit = 0; visit < 4; ++visit) {
    EXPECT_FALSE(offered.open(0, stages));
    EXPECT_TRUE(offered.open(1, stages));
  }
  const std::string said = testing::internal::GetCapturedStderr();
  // All of the captured text is compared, so a second line, or a word about kept.zip, would fail
  // here.
  EXPECT_EQ(said, "pimbrook: stage set " + (sets / "gone.zip").string() + ": Truncated ZIP file header\n");
  fs::remove_all(sets);
}

}  // namespace
