#pragma once
#include <string>
#include <vector>

// The whole program after the command line: returns the exit status.
// 0 normal end, 1 missing data or display, 2 a bad command line.
int runProgram(const std::vector<std::string>& args);
