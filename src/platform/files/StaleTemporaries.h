#pragma once
#include <string>

// Removes the game's own temporary files (".pimbrook-tmp-XXXXXX", made by the atomic writer) that a
// write cut short (kill -9, a power cut) left in `folder` and that no live process holds open,
// so that a write in progress in another game is never touched. Where the open files of the
// processes cannot be seen (no /proc), nothing is removed. Returns how many were removed.
int removeStaleTemporaries(const std::string& folder);
