#pragma once
#include <string>
#include <vector>

#include "program/StageSet.h"

struct Options;

// The stage set a run plays (--stage-set), read and checked before any window opens.
// Returns -1 to go on with the set's stage files and title filled in, or else the exit status:
// 1 the set cannot be read, 2 --stage beyond its stages; with --pack-set, 0 once the archive
// is written and 3 when it cannot be.
int prepareStageSet(const Options& options, stageset::PlayFolder& folder, std::vector<std::string>& stages,
                    std::string& title);
