// The command line, the data folder lookup and the JSON writer.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "store/DataFolder.h"
#include "store/Json.h"
#include "scenarios/JsonReader.h"

TEST(ParseCommandLine, ReadsEveryOption) {
  Options o;
  std::string error;
  // Values are given both as a following argument and after an equals sign, as in --run-ms=1234.
  // The seed is the largest 32-bit unsigned number, which a signed int could not hold. A failed
  // parse ends the test here, before the optional values are dereferenced.
  ASSERT_TRUE(parseCommandLine({"--data", "d", "--stage", "8", "--seed", "4294967295", "--headless", "--keys", "k",
                                "--run-ms=1234", "--dump-state", "s", "--trace", "t", "--screenshot", "p", "--scale",
                                "2", "--fullscreen", "--soundfont", "sf", "--nosound", "--nomusic",
                                "--pause-on-focus-loss", "--as-in-a-page"},
                               o, error))
      << error;
  EXPECT_EQ(o.dataFolder, "d");
  EXPECT_EQ(o.stage, 8);
  EXPECT_EQ(*o.seed, 4294967295u);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(*o.runMs, 1234);
  EXPECT_EQ(o.scale, 2);
  EXPECT_TRUE(o.fullscreen && o.noSound && o.noMusic && o.pauseOnFocusLoss && o.asInAPage);
  EXPECT_EQ(o.soundfont, "sf");
}

TEST(ParseCommandLine, RejectsWithAMessageNamingTheProblem) {
  struct Case { std::vector<std::string> args; const char* named; };
  // The cases cover values just outside the range (stage 0 and 9), a missing, empty or negative
  // value, letters after a number, an unknown option, a bare word, a value given to a plain
  // switch, and two options that exclude each other.
  const Case cases[] = {
      {{"--stage", "0"}, "--stage"},       {{"--stage", "9"}, "--stage"},  {{"--stage"}, "--stage"},
      {{"--scale", "0"}, "--scale"},       {{"--seed", "-1"}, "--seed"},   {{"--run-ms", "12ms"}, "--run-ms"},
      {{"--data", ""}, "--data"},          {{"-x"}, "-x"},                 {{"stage"}, "stage"},
      {{"--nosound=yes"}, "--nosound"},    {{"--stage-file", "f", "--stage", "3"}, "--stage-file"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by one cannot satisfy the search in the next.
    Options o;
    std::string error;
    EXPECT_FALSE(parseCommandLine(c.args, o, error)) << c.named;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

TEST(DataFolderLookup, OptionFirstThenWorkingDirectoryThenBesideTheProgram) {
  // A folder given by option is the only candidate; no other place is tried after it.
  EXPECT_EQ(dataFolderCandidates("/x", "/opt/bin/pimbrook"), std::vector<std::string>{"/x"});
  std::vector<std::string> list = dataFolderCandidates("", "/opt/game/bin/pimbrook");
  // Guards the indexing below. The last candidate is read through back(), so its exact position is
  // left open.
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[0], ".");
  EXPECT_EQ(list[1], "/opt/game/bin/data");
  EXPECT_EQ(list[2], "/opt/game/data");
  EXPECT_EQ(list[3], "/opt/game/share/pimbrook");
  EXPECT_EQ(list.back(), PIMBROOK_SHARE_DIR);
}

namespace {
// Writes every file of the data set under `folder` but `left_out`.
void writeDataSet(const std::filesystem::path& folder, const std::string& leftOut = "") {
  for (const std::string& file : dataSetFiles()) {
    if (file == leftOut) continue;
    // Opening a file for writing does not create its folders, so they are made first.
    std::filesystem::create_directories((folder / file).parent_path());
    std::FILE* f = std::fopen((folder / file).c_str(), "wb");
    // ASSERT needs a function returning void, and a failure leaves this function only, not the
    // test that called it.
    ASSERT_NE(f, nullptr) << file;
    std::fputs("x", f);
    std::fclose(f);
  }
}
}  // namespace

TEST(DataFolderLookup, AnInstallMovedToAnotherPrefixFindsItsShareFolder) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / "pimbrook-prefix";
  fs::remove_all(root);
  writeDataSet(root / "share" / "pimbrook");
  // No program file exists at this path: the share folder is worked out from the path's text,
  // going from bin up to the prefix.
  EXPECT_EQ(findDataFolder("", (root / "bin" / "pimbrook").string()), (root / "share" / "pimbrook").string());
  fs::remove_all(root);
}

TEST(ScreenshotFolder, PicturesFolderWhenThereElseTheDataHome) {
  namespace fs = std::filesystem;
  fs::path home = fs::temp_directory_path() / "pimbrook-home";
  fs::remove_all(home);
  fs::create_directories(home);
  const char* oldHome = std::getenv("HOME");
  // Copied into a string because the pointer from getenv may no longer be valid after setenv.
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  // With both XDG variables gone, the folders have to be derived from HOME.
  unsetenv("XDG_PICTURES_DIR");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(screenshotFolder(), (home / ".local/share/pimbrook/screenshots").string());
  // The home folder started empty, so the call itself created this folder.
  EXPECT_TRUE(fs::is_directory(home / ".local/share/pimbrook/screenshots"));
  fs::create_directories(home / "Pictures");
  // Pictures now exists and wins, although the screenshots folder from the first call is still
  // there.
  EXPECT_EQ(screenshotFolder(), (home / "Pictures").string());
  fs::remove_all(home);
  setenv("HOME", savedHome.c_str(), 1);
}

// A folder is taken only when it holds every file the game opens; a stray dat/ (or a data set
// with one file missing) is passed over for the next place.
TEST(DataFolderLookup, AFolderCountsOnlyWithTheWholeDataSet) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / "pimbrook-lookup";
  const char* const lacking[] = {"", "dat/ZelkMap08.dat", "wav/SELECT.WAV", "mid/bgm.mid", "bmp/heart.bmp"};
  for (const char* file : lacking) {
    SCOPED_TRACE(std::string("bin/data lacks ") + (*file ? file : "every file but dat/"));
    fs::remove_all(root);
    if (*file)
      writeDataSet(root / "bin" / "data", file);
    else
      fs::create_directories(root / "bin" / "data" / "dat");
    // A whole set lies in the next place of the search, so the lookup succeeds only by passing
    // over bin/data.
    writeDataSet(root / "data");
    EXPECT_EQ(findDataFolder("", (root / "bin" / "pimbrook").string()), (root / "data").string());
    // When nothing is there, the name reported is the first one in the order of the check.
    EXPECT_EQ(firstMissingDataFile((root / "bin" / "data").string()), *file ? file : "bmp/ZelkChips1.bmp");
  }
  fs::remove_all(root);
}

// Started in a folder that holds only a stray dat/ (a home folder), with no data set anywhere.
TEST(DataFolderLookup, NothingFoundWithoutAWholeDataSetAndTheOptionIsTakenAsGiven) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / "pimbrook-nowhere";
  fs::remove_all(root);
  fs::create_directories(root / "dat");
  fs::create_directories(root / "bin" / "data" / "dat");
  const std::string exe = (root / "bin" / "pimbrook").string();
  // The last candidate is a fixed install folder outside the temporary root. A whole data set
  // there would be found and make the empty result below impossible.
  if (firstMissingDataFile(dataFolderCandidates("", exe).back()).empty()) GTEST_SKIP() << "a game is installed here";
  const fs::path before = fs::current_path();
  // The working directory is the first candidate, so it is moved to a folder that holds only dat/.
  fs::current_path(root);
  EXPECT_EQ(findDataFolder("", exe), "");
  // The option comes back unchecked, though no data set was written there.
  EXPECT_EQ(findDataFolder("/given", exe), "/given");
  // Left before it is deleted, so that later tests do not run in a removed directory.
  fs::current_path(before);
  fs::remove_all(root);
}

TEST(JsonWriter, EscapesStringsAndPlacesCommas) {
  JsonWriter j;
  j.beginObject();
  j.key("text").value("say \"hi\"\\ \n\t\x01 エラー");
  // The array ends up with four elements: 1, true, null and an empty object. Commas must come out
  // right after nested values too, or the parse below would not give them back.
  j.key("list").beginArray().value(1).value(true).null().beginObject().endObject().endArray();
  j.key("n").value(std::int64_t(-5));
  j.endObject();
  Json back = Json::parse(j.text());
  EXPECT_EQ(back["text"].asString(), "say \"hi\"\\ \n\t\x01 エラー");
  EXPECT_EQ(back["list"].size(), 4u);
  EXPECT_TRUE(back["list"][2].isNull());
  EXPECT_EQ(back["n"].asInt(), -5);
  // The text value contains a line break, so this holds only if the writer escapes it.
  EXPECT_EQ(j.text().find('\n'), std::string::npos) << "one line";
}
