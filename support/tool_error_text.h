#pragma once
// The reason a tool gives for a failed run, in its own words.

#include <string>

#include "support/tool_run_to_end.h"

// The text the tool printed after "error: " or "Error: " (VBoxManage writes
// "VBoxManage.exe: error: <text>" on standard error, vmrun "Error: <text>" on
// standard output), one line each, without the program prefix and without
// VBoxManage's "Details:" and "Context:" lines; several are joined by "; ".
// Without such a line, the last non-empty line of standard error, else of
// standard output. ANSI code page as printed, at most kToolErrorTextLimit
// bytes; "" when the tool printed nothing.
std::string ToolErrorText(const ToolRun& run);

inline constexpr size_t kToolErrorTextLimit = 1000;
