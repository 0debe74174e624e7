#include "app/StageSetRun.h"

#include <cstdio>

#include "platform/text/Printable.h"
#include "app/CommandLine.h"
#include "app/ExitStatus.h"

int prepareStageSet(const Options& options, stageset::PlayFolder& folder, std::vector<std::string>& stages,
                    std::string& title) {
  if (options.stageSet.empty()) return -1;
  stageset::StageSet set;
  std::string error;
  if (!stageset::loadSet(options.stageSet, set, error)) {
    std::fprintf(stderr, "pimbrook: --stage-set: %s\n", error.c_str());
    return ExitStageNotRead;  // as a stage file that cannot be read
  }
  if (!options.packSet.empty()) {
    if (!stageset::writeArchive(options.packSet, set, error)) {
      std::fprintf(stderr, "pimbrook: cannot write %s\n", error.c_str());
      return ExitOutputNotWritten;
    }
    return 0;
  }
  if (options.stage > static_cast<int>(set.stages.size())) {
    std::fprintf(stderr, "pimbrook: --stage %d: the set \"%s\" has %zu stages\n", options.stage,
                 printable(set.fields.title).c_str(), set.stages.size());
    return ExitBadCommandLine;
  }
  if (!folder.make(set, error)) {
    std::fprintf(stderr, "pimbrook: --stage-set: %s\n", error.c_str());
    return ExitMissingResource;
  }
  stages = folder.stageFiles();
  title = set.fields.title;
  return -1;
}

bool OfferedSets::open(int index, std::vector<std::string>& stages) {
  if (index < 0 || index >= static_cast<int>(sets.size())) return false;
  stageset::StageSet set;
  std::string error;
  auto next = std::make_unique<stageset::PlayFolder>();
  if (!stageset::loadSet(sets[index].path, set, error) || !next->make(set, error)) {
    std::fprintf(stderr, "pimbrook: stage set %s\n", error.c_str());
    return false;
  }
  folder = std::move(next);
  stages = folder->stageFiles();
  return true;
}
