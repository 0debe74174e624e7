#pragma once
#include <set>
#include <string>
#include <vector>

#include "shell/StageSource.h"
#include "store/StageSet.h"

struct Options;

// The stage set a run plays (--stage-set), read and checked before any window opens.
// Returns -1 to go on with the set's stages and title filled in, or else the exit status:
// 4 the set cannot be read (as a stage file), 2 --stage beyond its stages; with --pack-set, 0 once the archive
// is written and 3 when it cannot be.
int prepareStageSet(const Options& options, StageSource& stages, std::string& title);

// The sets installed under $XDG_DATA_HOME/pimbrook/sets/, for the title to offer: their titles,
// and what opens one (its stages read into memory).
struct OfferedSets {
  std::vector<stageset::Installed> sets;
  // A set that no longer reads (changed since the title listed it) is said once a run, not
  // at every visit.
  bool open(int index, StageSource& stages);

 private:
  std::set<std::string> saidUnreadable_;
};
