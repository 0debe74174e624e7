#pragma once
#include <memory>
#include <string>
#include <vector>

#include "store/StageSet.h"

struct Options;

// The stage set a run plays (--stage-set), read and checked before any window opens.
// Returns -1 to go on with the set's stage files and title filled in, or else the exit status:
// 4 the set cannot be read (as a stage file), 2 --stage beyond its stages; with --pack-set, 0 once the archive
// is written and 3 when it cannot be.
int prepareStageSet(const Options& options, stageset::PlayFolder& folder, std::vector<std::string>& stages,
                    std::string& title);

// The sets installed under $XDG_DATA_HOME/pimbrook/sets/, for the title to offer: their titles,
// and what opens one (its stages written out into `folder`, replacing the last set opened).
struct OfferedSets {
  std::vector<stageset::Installed> sets;
  std::unique_ptr<stageset::PlayFolder> folder;
  bool open(int index, std::vector<std::string>& stages);
};
