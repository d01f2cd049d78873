/*
 * Turns tool runs into per-machine results. ResultOfRun keeps the run's exit code and picks a
 * reason for a failure, FailedMachine covers failures with no run, and AllSucceeded folds a list.
 */
#include "support/machine_result.h"

#include <cstdio>

#include "support/text_encoding.h"
#include "support/tool_error_text.h"

bool AllSucceeded(const MachineResults& results) {
  for (const MachineResult& result : results) {
    if (!result.ok) return false;
  }
  return true;
}

MachineResult ResultOfRun(int id, const std::string& name, const ToolRun& run) {
  MachineResult result{id, name, run.Succeeded(), run.exitCode, ""};
  if (result.ok) return result;
  char reason[96];
  // A tool that never started has no exit code of its own, so the system error from starting it
  // becomes the reason.
  if (!run.started) {
    snprintf(reason, sizeof(reason), "The tool could not be started (system error %lu).", run.startError);
    result.error = reason;
    return result;
  }
  result.error = AnsiToUtf8(ToolErrorText(run));
  // The tool gave no error text, so the exit code becomes the reason.
  if (result.error.empty()) {
    snprintf(reason, sizeof(reason), "The tool ended with exit code %lu.", run.exitCode);
    result.error = reason;
  }
  return result;
}

MachineResult FailedMachine(int id, const std::string& name, const std::string& error) {
  return MachineResult{id, name, false, 0, error};
}
