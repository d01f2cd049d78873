#pragma once
// The folder of the running executable, the one way the program finds it.
// Every settings and list file lives there; the browser's profile too.

#include <string>

// In UTF-16, ending in a backslash (any length of path).
std::wstring ProgramDirectoryW();

// The same in the ANSI code page (the settings' and tools' encoding), ending
// in a backslash.
std::string ProgramDirectory();
