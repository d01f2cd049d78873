#pragma once
// What an operation did to each machine it touched: the one way the VMware
// and VirtualBox operations report their tools' results.

#include <string>
#include <vector>

#include "support/tool_run_to_end.h"

struct MachineResult {
  int id = 0;            // the clone's number
  std::string name;      // the machine's or clone's name (UTF-8)
  bool ok = false;
  unsigned long exitCode = 0;  // of the tool run that decided the result (0 when none ran)
  std::string error;     // why it failed, in the tool's own words where it gave any (UTF-8); "" when ok
};

using MachineResults = std::vector<MachineResult>;

// True when every machine's result is ok (also when there is none).
bool AllSucceeded(const MachineResults& results);

// The result of the tool run done for a machine: ok when the tool started and
// ended with exit code 0, otherwise failed with the tool's error text.
MachineResult ResultOfRun(int id, const std::string& name, const ToolRun& run);

// A machine that failed with the given text (UTF-8) and no tool run of its own.
MachineResult FailedMachine(int id, const std::string& name, const std::string& error);
