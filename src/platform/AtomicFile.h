#pragma once
#include <string>
#include <string_view>

// Writes a whole file so that readers see either the old file or the complete new one: the
// bytes go to a temporary file in the target's folder, every write and the close are checked,
// and only then is it renamed over the target. On failure nothing is left behind and the
// returned text says why (empty on success).
std::string writeFileAtomically(const std::string& path, std::string_view bytes);
