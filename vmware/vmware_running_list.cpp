/*
 * Turns a finished vmrun run into a RunningList. Its output is split into trimmed, non-empty
 * lines. A failed run or any "Error: " line gives an error, and a missing header gives kNotAList.
 * Otherwise every line after the header becomes a path.
 */
#include "vmware/vmware_running_list.h"

#include <string_view>

#include "support/machine_result.h"
#include "support/vmrun_words.h"

namespace VmwareBackend {

namespace {

constexpr char kNotAList[] = "vmrun's answer is not a list of running machines (it does not begin with \"Total running VMs:\").";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool HasErrorLine(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.starts_with("Error: ")) return true;
  }
  return false;
}

}  // namespace

RunningList ParseRunningList(const ToolRun& run) {
  RunningList list;
  const std::vector<std::string> lines = Lines(run.out);
  if (!run.Succeeded() || HasErrorLine(lines)) {
    ToolRun failed = run;
    if (failed.Succeeded()) failed.exitCode = 1;  // an error line is a failure whatever the exit code
    list.error = ResultOfRun(0, "", failed).error;
    return list;
  }
  if (lines.empty() || !lines.front().starts_with(VmrunWords::kRunningListHeader)) {
    list.error = kNotAList;
    return list;
  }
  list.read = true;
  // The count N in the header is not checked against the number of paths.
  list.paths.assign(lines.begin() + 1, lines.end());
  return list;
}

}  // namespace VmwareBackend
