/*
 * Runs a tool line, and counts an empty tool command as a run never started.
 */
#include "support/tool_line.h"

#include <windows.h>

ToolRun RunToolLine(const std::string& tool, const std::string& arguments) {
  if (tool.empty()) {
    ToolRun notRun;
    notRun.startError = ERROR_FILE_NOT_FOUND;
    return notRun;
  }
  return RunToolToEnd(tool + arguments);
}
