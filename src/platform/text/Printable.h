#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text from a player's file made safe to quote in a one-line message: control bytes and
// bytes that are not UTF-8 become \xNN (a NUL no longer cuts the message, a binary file no
// longer garbles the terminal), and text beyond maxChars is cut with "...".
std::string printable(std::string_view text, std::size_t maxChars = 80);
