#pragma once
// Comparing file paths as Windows does: whatever the spelling another program
// used for a path (letter case, "/" for "\", doubled separators, "." and ".."),
// the same file gives the same key.

#include <string>

// The key of a path given in UTF-16: "/" read as "\", made full (against the
// current folder when relative) and upper-cased without regard to language.
std::wstring PathKey(const std::wstring& path);

// The same for a path in UTF-8 (JSON files) and in the ANSI code page (tool output).
std::wstring PathKeyOfUtf8(const std::string& path);
std::wstring PathKeyOfAnsi(const std::string& path);
