#pragma once
#include <string>
#include <string_view>

// The text as valid UTF-8, for what must be UTF-8 (a window title handed to the desktop): each
// byte that does not begin or continue a well-formed character (a file name in another
// encoding, say) becomes U+FFFD, the replacement character. Valid text comes back unchanged.
std::string validUtf8(std::string_view text);
