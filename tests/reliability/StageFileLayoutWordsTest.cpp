// A stage file whose layout is broken is refused by --stage-file in the words of the stage
// file library's rule, as `pimbrook-stagetool check`, --stage-set and the editor's set play
// name it: "rule 'file-layout' broken: ...".
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramRun.h"

TEST(StageFileLayoutWords, AStageFileCutShortOrWithTrailingBytesNamesTheFileLayoutRule) {
  const std::string folder = freshFolder("layout-words");
  struct Case {
    std::size_t bytes;
    const char* said;
  };
  const Case cases[] = {
      {1000, "rule 'file-layout' broken: file of 1000 bytes is shorter than the 1024 bytes of its cell sections"},
      {1026, "rule 'file-layout' broken: actor section of 2 bytes ends inside a 5-byte record"},
  };
  for (const Case& c : cases) {
    const std::string name = folder + "/odd.dat";
    writeFile(name, std::vector<unsigned char>(c.bytes, 0x90));
    ProgramRun run = runProgram(folder, {"--data", PIMBROOK_DATA_DIR, "--stage-file", name, "--run-ms", "100"});
    SCOPED_TRACE(run.stderrText);
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_NE(run.stderrText.find(c.said), std::string::npos);
  }
}
