/*
 * Checks how file names in the game's own style, with backslashes and a leading dot, become paths
 * under a data folder that is set once for the whole process. Each mapping test sets the folder
 * first and then asks for the path. The base name helper needs no folder and works on the string
 * alone.
 */
#include <gtest/gtest.h>

#include "platform/files/GamePath.h"

namespace {
struct PathCase {
  const char* gameName;
  const char* expected;
};

class GamePathCases : public ::testing::TestWithParam<PathCase> {
 protected:
  // The data folder outlives a test, so it goes back to the working directory for those that
  // follow.
  void TearDown() override { setDataFolder("."); }
};

// The folder is given with a trailing slash, yet the results have just one at the join. An
// absolute name passes through unchanged.
TEST_P(GamePathCases, MapsGameNamesUnderTheDataFolderKeepingCase) {
  setDataFolder("/opt/pimbrook/data/");
  EXPECT_EQ(gamePath(GetParam().gameName), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GamePathCases,
                         ::testing::Values(PathCase{".\\bmp\\Title.bmp", "/opt/pimbrook/data/bmp/Title.bmp"},
                                           PathCase{".\\wav\\SELECT.WAV", "/opt/pimbrook/data/wav/SELECT.WAV"},
                                           PathCase{".\\dat\\ZelkMap01.dat", "/opt/pimbrook/data/dat/ZelkMap01.dat"},
                                           PathCase{"mid\\bgm.mid", "/opt/pimbrook/data/mid/bgm.mid"},
                                           PathCase{"./wav/crush2.wav", "/opt/pimbrook/data/wav/crush2.wav"},
                                           PathCase{"/tmp/x.bmp", "/tmp/x.bmp"}));

TEST(DataFolder, DefaultsToTheWorkingDirectory) {
  setDataFolder("");
  EXPECT_EQ(dataFolder(), ".");
  EXPECT_EQ(gamePath(".\\bmp\\spot.bmp"), "./bmp/spot.bmp");
}

TEST(GameBaseName, IsThePartAfterTheLastSeparator) {
  EXPECT_STREQ(gameBaseName(".\\wav\\crush2.wav"), "crush2.wav");
  EXPECT_STREQ(gameBaseName("a/b\\c.wav"), "c.wav");
  EXPECT_STREQ(gameBaseName("plain.wav"), "plain.wav");
  EXPECT_STREQ(gameBaseName(nullptr), "");
  // The prefix before the name is six characters, each escaped backslash counting as one, so the
  // result must be the same pointer plus 6 and not a copy.
  const char* name = ".\\wav\\ItemGet.wav";
  EXPECT_EQ(gameBaseName(name), name + 6) << "points into the game's own string";
}
}  // namespace
