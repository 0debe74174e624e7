#pragma once
#include <string>
#include <vector>

class TMainForm;

// The state of the run as one JSON object on one line (the --dump-state and --trace schema).
std::string stateJson(const TMainForm& form, const std::vector<std::string>& sounds, std::int64_t timeMs);
const char* itemKindName(unsigned kind);
