#pragma once
// Running one tool line made of the tool command and its arguments.

#include <string>

#include "support/tool_run_to_end.h"

// Runs `tool` (the quoted tool command of the settings) followed by
// `arguments`, which bring their own leading blank. Without a tool command
// (settings missing or empty) nothing is run and the run counts as not
// started: such a line would name no program, only the tool's first argument.
ToolRun RunToolLine(const std::string& tool, const std::string& arguments);
