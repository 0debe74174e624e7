#pragma once
#include <string>
#include <string_view>

// The text as valid UTF-8, for what must be UTF-8 (a window title handed to the desktop): each
// byte that does not begin or continue a well-formed character (a file name in another
// encoding, say) becomes `replacement` (U+FFFD, the replacement character, unless another is
// given). Valid text comes back unchanged.
inline constexpr const char* ReplacementCharacter = "\xEF\xBF\xBD";
std::string validUtf8(std::string_view text, const char* replacement = ReplacementCharacter);
