#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Reads a whole file into memory, at most maxBytes of it. The file is opened without blocking
// (a named pipe with no writer cannot hang the game) and must be a regular file: a folder, a
// pipe, a device (/dev/zero) or a file larger than maxBytes is refused like an unreadable one.
// False on any failure, with the reason in *why when given.
bool readFileBytes(const std::string& path, std::vector<unsigned char>& bytes,
                   std::size_t maxBytes, std::string* why = nullptr);

// The same for text files.
bool readFileText(const std::string& path, std::string& text, std::size_t maxBytes,
                  std::string* why = nullptr);

// The first maxBytes of a file, for readers that stop on their own: the same checks as
// readFileBytes, but a longer file is no failure; *cut then says that more bytes follow.
bool readFileStart(const std::string& path, std::vector<unsigned char>& bytes, std::size_t maxBytes,
                   bool& cut, std::string* why = nullptr);

// The checks alone, for files a library opens by name (the soundfont): true when path opens
// without waiting and is a regular file of at most maxBytes.
bool checkReadableFile(const std::string& path, std::size_t maxBytes, std::string* why = nullptr);
