#pragma once
// A tool run as the runner reports one that started and ended, for tests of
// what reads its result.

#include <string>

#include "support/tool_run_to_end.h"

inline ToolRun FinishedRun(unsigned long exitCode, const std::string& out, const std::string& err = "") {
  ToolRun run;
  run.started = true;
  run.exitCode = exitCode;
  run.out = out;
  run.err = err;
  return run;
}
