// The command line of the real program: errors, help, missing data, determinism.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScenarioRunner.h"
#include "TestData.h"
#include "support/StageBuilder.h"

// Starts the real program, mostly through runRaw with exact arguments, and judges it by exit code
// and error text. In these cases a refused command line ends with 2, unusable data or no display
// with 1, and help, version or a completed run with 0. Tests that need files write them under
// fixed names in the temporary folder and remove them at the end. The last two tests go through
// runGame instead, one comparing the traces of two runs, the other reading the picture a run
// leaves behind.
TEST(CommandLine, BadArgumentsExitWithTwoAndNameTheOption) {
  struct Case { std::vector<std::string> args; const char* named; };
  // The seed 12345678901 is above 4294967295, the highest one the range message in the next test
  // allows. The keys case expects the path in the message, not the option.
  const Case cases[] = {
      {{"--headless", "--frobnicate"}, "--frobnicate"},
      {{"--headless", "--stage"}, "--stage"},
      {{"--headless", "--stage", "9"}, "--stage"},
      {{"--headless", "--stage", "x1"}, "--stage"},
      {{"--headless", "--run-ms", "-5"}, "--run-ms"},
      {{"--headless", "--seed", "12345678901"}, "--seed"},
      {{"--headless", "--keys", "/nonexistent/keys.txt"}, "/nonexistent/keys.txt"},
      {{"--headless", "--headless=1"}, "--headless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    RunResult r = runRaw(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.stderrText.find(c.named), std::string::npos) << r.stderrText;
    // The first newline must also be the last character. Empty text would pass here, since npos
    // equals size() - 1 when the size is 0, so the check above is what demands a message.
    EXPECT_EQ(r.stderrText.find('\n'), r.stderrText.size() - 1) << "one line: " << r.stderrText;
  }
}

// A value out of range says what the option takes, as a player reads it, in one line.
TEST(CommandLine, BadValuesNameTheRange) {
  struct Case { std::vector<std::string> args; const char* said; };
  // The whole text is compared, final newline included. A number out of range is echoed bare,
  // while text that is no number is quoted; --stage=x1 also covers the joined form of an option.
  const Case cases[] = {
      {{"--headless", "--stage", "9"}, "pimbrook: --stage: 9 is not a stage (1 to 8)\n"},
      {{"--headless", "--stage=x1"}, "pimbrook: --stage: \"x1\" is not a stage (1 to 8)\n"},
      {{"--headless", "--scale", "0"}, "pimbrook: --scale: 0 is not a window scale (1 to 16)\n"},
      {{"--headless", "--seed", "-1"}, "pimbrook: --seed: -1 is not a seed (0 to 4294967295)\n"},
      {{"--headless", "--frobnicate"}, "pimbrook: unknown option --frobnicate (try --help)\n"},
      // The next option is no value: the number is missing.
      {{"--stage", "--headless"}, "pimbrook: option --stage needs a number (1 to 8)\n"},
      {{"--headless", "--stage"}, "pimbrook: option --stage needs a number (1 to 8)\n"},
      {{"--headless", "--run-ms", "--trace", "t"}, "pimbrook: option --run-ms needs a number (0 to 9007199254740992)\n"},
  };
  for (const Case& c : cases) {
    RunResult r = runRaw(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.stderrText, c.said);
  }
}

// A --data folder holding none of the data set's folders is named as such, with where it looked.
TEST(CommandLine, DataOptionThatIsNoDataFolderSaysSo) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / "pimbrook-not-data";
  // Music is none of the four names looked for, so the folder exists and is not empty, yet must
  // still be refused.
  fs::create_directories(folder / "Music");
  RunResult r = runRaw({"--headless", "--data", folder.string(), "--run-ms", "100"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.stderrText, "pimbrook: --data " + folder.string() + " is not a data folder: looked in " +
                              folder.string() + " for bmp/, wav/, mid/ and dat/ and found none of them\n");
  // The checks above are EXPECT, which carry on after a failure, so this cleanup is reached either
  // way.
  fs::remove_all(folder);
}

// Headless there is no audio device, yet a soundfont that is none is said in our words.
TEST(CommandLine, HeadlessSaysASoundfontIsNone) {
  RunResult r = runRaw({"--headless", "--data", testdata::dataFolder().string(), "--soundfont", "/etc/passwd",
                        "--run-ms", "100"});
  // A bad soundfont costs only the music: the run still completes and reports success.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.stderrText, "pimbrook: --soundfont /etc/passwd: it is not a soundfont (a SoundFont 2 .sf2 file); "
                          "music is off\n");
}

TEST(CommandLine, MalformedKeyTimelineIsACommandLineError) {
  std::filesystem::path keys = std::filesystem::temp_directory_path() / "pimbrook-bad-keys.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program reads it.
  std::ofstream(keys) << "100 Z\n50 -\n";  // time goes backwards
  RunResult r = runRaw({"--headless", "--keys", keys.string()});
  EXPECT_EQ(r.exitCode, 2);
  std::filesystem::remove(keys);
}

TEST(CommandLine, HelpAndVersion) {
  RunResult help = runRaw({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.stderrText.find("--dump-state"), std::string::npos);
  // Both files the player may edit are named, and where the runs are kept.
  for (const char* named : {"$XDG_CONFIG_HOME/pimbrook/keys.conf", "settings.conf", "best-runs", "floors-reached", "F2"})
    EXPECT_NE(help.stderrText.find(named), std::string::npos) << named;
  RunResult version = runRaw({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // With position 0, rfind can match only at the very start, so this tests a prefix.
  EXPECT_EQ(version.stderrText.rfind("pimbrook ", 0), 0u) << version.stderrText;
}

TEST(CommandLine, MissingPictureExitsWithOneNamingTheFile) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / "pimbrook-no-pictures";
  // One of the four folder names is enough to get past the "not a data folder" refusal, so the run
  // goes on to fail on a picture. That refusal mentions "bmp/" but not ".bmp", so the check below
  // tells the two errors apart.
  fs::create_directories(folder / "dat");
  RunResult r = runRaw({"--headless", "--data", folder.string(), "--run-ms", "100"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.stderrText.find(".bmp"), std::string::npos) << r.stderrText;
  fs::remove_all(folder);
}

TEST(CommandLine, WindowRunWithoutADisplayExitsWithOne) {
  // No --headless here, and the final true asks for a run without a display, so opening the window
  // has to fail.
  RunResult r = runRaw({"--data", testdata::dataFolder().string(), "--run-ms", "100"}, true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.stderrText.find("display"), std::string::npos) << r.stderrText;
}

TEST(CommandLine, SameSeedSameRun) {
  std::vector<std::uint8_t> office = StageBuilder({"################",
                                                   "#..............#",
                                                   "#.W....P....G..#",
                                                   "#..............#",
                                                   "#....O....W....#",
                                                   "#0123SabcY.....#",
                                                   "################"})
                                         .bytes();
  auto run = [&](const char* seed) {
    // Unskipped, the intro lasts until 5000 ms, so these keys fall in play. With a tick every 50
    // ms, a run to 15000 ms leaves room for up to 200 ticks to compare.
    Scenario s = Scenario().withStage(office).withKeys("5200 Right\n5300 Up\n6000 -\n").traced();
    s.withArgs({"--run-ms", "15000", "--seed", seed});
    return runGame(s);
  };
  RunResult a = run("7"), b = run("7");
  // The loop indexes both traces by the length of the first, so unequal lengths must stop the test
  // here. Two empty traces would match without proving anything, hence the next check.
  ASSERT_EQ(a.trace.size(), b.trace.size());
  ASSERT_FALSE(a.trace.empty());
  for (size_t i = 0; i < a.trace.size(); ++i) {
    EXPECT_EQ(a.trace[i]["actors"].size(), b.trace[i]["actors"].size());
    for (size_t k = 0; k < a.trace[i]["actors"].size(); ++k) {
      EXPECT_EQ(a.trace[i]["actors"][k]["pixelX"].asInt(), b.trace[i]["actors"][k]["pixelX"].asInt()) << i;
      EXPECT_EQ(a.trace[i]["actors"][k]["pixelY"].asInt(), b.trace[i]["actors"][k]["pixelY"].asInt()) << i;
      EXPECT_EQ(a.trace[i]["actors"][k]["state"].asString(), b.trace[i]["actors"][k]["state"].asString()) << i;
    }
  }
}

TEST(CommandLine, ScreenshotIsAPngOfTheLastPicture) {
  RunResult r = runGame(Scenario().withArgs({"--run-ms", "200"}).withScreenshot());
  ASSERT_FALSE(r.screenshot.empty());
  std::string png = readFile(r.screenshot);
  // A PNG file begins with one non-text byte before these three letters, so the comparison starts
  // at index 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  std::filesystem::remove(r.screenshot);
}
