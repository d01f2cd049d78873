#pragma once
// Scratch files left for inspection (what a tool last answered, which folders
// were seen), by bare name in the current folder. Nothing reads them back.

#include <string>

// Truncates and writes the file in text mode, so that every LF goes out as
// CR LF (a CR LF in the text therefore becomes CR CR LF). Others may read or
// write the file meanwhile. A file that cannot be opened is skipped without notice.
void WriteScratchText(const std::string& fileName, const std::string& text);
