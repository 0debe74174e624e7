#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TMainForm;

// The state of the run as one JSON object on one line (the --dump-state and --trace schema).
std::string stateJson(const TMainForm& form, const std::vector<std::string>& sounds, std::int64_t timeMs);
// The same into `out` (emptied first), whose room is reused: what the trace writes every tick.
void writeStateJson(std::string& out, const TMainForm& form, const std::vector<std::string_view>& sounds,
                    std::int64_t timeMs);
const char* itemKindName(unsigned kind);
