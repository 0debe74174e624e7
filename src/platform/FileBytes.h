#pragma once
#include <string>
#include <vector>

// Reads a whole file into memory; false when it cannot be opened or read to its end.
bool readFileBytes(const std::string& path, std::vector<unsigned char>& bytes);
