/*
 * Loads a stage set and turns it into the stages a game plays, for the set named on the command
 * line or one picked by index. Both ways load into a local set first and assign the caller's
 * stages only on success, so a failure leaves them untouched.
 */
#include "app/StageSetRun.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "platform/text/Printable.h"

namespace {
// The set's stages as the game plays them, each named by the set and its file for messages.
StageSource playedStages(const std::string& path, const stageset::StageSet& set) {
  std::vector<NamedStage> stages;
  for (std::size_t i = 0; i < set.stages.size(); ++i) {
    // A stage without a listed file name is numbered from 1 instead: index 2 becomes "stage 3".
    const std::string file = i < set.fields.stages.size() ? set.fields.stages[i] : "stage " + std::to_string(i + 1);
    stages.push_back({path + ": " + file, set.stages[i]});
  }
  return StageSource::set(std::move(stages));
}
}  // namespace

int prepareStageSet(const Options& options, StageSource& stages, std::string& title) {
  if (options.stageSet.empty()) return -1;
  stageset::StageSet set;
  std::string error;
  if (!stageset::loadSet(options.stageSet, set, error)) {
    std::fprintf(stderr, "pimbrook: --stage-set: %s\n", printable(error, 1000).c_str());
    return ExitStageNotRead;  // as a stage file that cannot be read
  }
  // Packing ends the run here, before the --stage check, so a stage number beyond the set does not
  // stop the archive.
  if (!options.packSet.empty()) {
    if (!stageset::writeArchive(options.packSet, set, error)) {
      std::fprintf(stderr, "pimbrook: cannot write %s\n", error.c_str());
      return ExitOutputNotWritten;
    }
    return 0;
  }
  // The cast keeps the comparison signed; stage 0, none chosen, passes.
  if (options.stage > static_cast<int>(set.stages.size())) {
    std::fprintf(stderr, "pimbrook: --stage %d: the set \"%s\" has %zu stages\n", options.stage,
                 printable(set.fields.title).c_str(), set.stages.size());
    return ExitBadCommandLine;
  }
  stages = playedStages(options.stageSet, set);
  title = set.fields.title;
  return -1;
}

bool OfferedSets::open(int index, StageSource& stages) {
  if (index < 0 || index >= static_cast<int>(sets.size())) return false;
  stageset::StageSet set;
  std::string error;
  if (!stageset::loadSet(sets[index].path, set, error)) {
    // insert reports true only for a path not yet in the set.
    if (saidUnreadable_.insert(sets[index].path).second)
      std::fprintf(stderr, "pimbrook: stage set %s\n", printable(error, 1000).c_str());
    return false;
  }
  stages = playedStages(sets[index].path, set);
  return true;
}
