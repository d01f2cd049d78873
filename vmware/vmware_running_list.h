#pragma once
// vmrun's list of running machines.

#include <string>
#include <vector>

#include "support/tool_run_to_end.h"

namespace VmwareBackend {

struct RunningList {
  bool read = false;               // vmrun answered with a list
  std::vector<std::string> paths;  // the running machines' .vmx paths as printed (ANSI code page)
  std::string error;               // why there is no list (UTF-8), "" when read
};

// The answer of "vmrun list": a first line "Total running VMs: N", then one
// path a line. A run that failed, printed an "Error: " line or does not begin
// with that line is no list; its error says why, in vmrun's words where it
// gave any.
RunningList ParseRunningList(const ToolRun& run);

}  // namespace VmwareBackend
