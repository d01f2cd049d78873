#include "vmware/vmware_power.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "support/batch_steps.h"
#include "support/command_line.h"
#include "support/text_encoding.h"
#include "support/tool_line.h"
#include "support/vmrun_words.h"
#include "vmware/vmware_clone_layout.h"
#include "vmware/vmware_list.h"

namespace VmwareBackend {

namespace {

using namespace VmrunWords;

constexpr int kAllClones = 0;
constexpr int kOneClone = 1;

bool IsSelection(int type) { return type == kAllClones || type == kOneClone; }

// The word of reset and stop mode 0 or 1; nullptr for any other mode.
const char* ModeWord(int mode) {
  if (mode == 0) return kSoft;
  if (mode == 1) return kHard;
  return nullptr;
}

// One operation's tool lines.
struct PowerCommand {
  const char* verb;
  const char* lastWordForAll = nullptr;  // the word after the path when all clones are handled
  const char* lastWordForOne = nullptr;  // ... when one clone is
  int runsForAll = 1;                    // how often each clone's line runs in a row
};

// " <verb> <storage><n>\<n>.vmx [<last word>]"; the path is quoted when it
// holds a blank, so that vmrun reads it as one argument.
std::string PowerArguments(const VmwarePrefs& prefs, const char* verb, int clone, const char* lastWord) {
  std::string arguments = std::string(" ") + verb + " " + QuoteIfSpaced(CloneMachinePath(prefs.StoragePath, clone));
  if (lastWord) arguments += std::string(" ") + lastWord;
  return arguments;
}

// Runs a clone's line `runs` times in a row; the clone's result is that of
// the first run that succeeded, else of the first run.
MachineResult RunForClone(const VmwarePrefs& prefs, int clone, const char* verb, const char* lastWord, int runs) {
  const std::string name = AnsiToUtf8(CloneDisplayName(prefs.NamePrefix, clone));
  const std::string arguments = PowerArguments(prefs, verb, clone, lastWord);
  MachineResult result;
  for (int run = 0; run < runs; ++run) {
    MachineResult thisRun = ResultOfRun(clone, name, RunToolLine(prefs.InstallationPath, arguments));
    if (run == 0 || (thisRun.ok && !result.ok)) result = std::move(thisRun);
  }
  return result;
}

// Runs the command for the selected clones; the caller has checked the
// selection. A stop asked for ends the batch before the next clone.
MachineResults RunForSelection(const VmwarePrefs& prefs, int type, int vmxId, const PowerCommand& command,
                               BatchSteps& steps) {
  if (type == kOneClone) {
    steps.Begin(1);
    steps.Start(0, vmxId, AnsiToUtf8(CloneDisplayName(prefs.NamePrefix, vmxId)));
    MachineResult result = RunForClone(prefs, vmxId, command.verb, command.lastWordForOne, 1);
    steps.Done(0, result);
    return {std::move(result)};
  }
  // Kept as is: every clone means 0 .. CloneNumber-1 of the settings, not the
  // clone list; the page's "all" and users' scripts rely on it.
  const int total = static_cast<int>(std::clamp<int64_t>(prefs.CloneNumber, 0, INT_MAX));
  steps.Begin(total);
  MachineResults results;
  for (int clone = 0; clone < total && !steps.StopRequested(); ++clone) {
    steps.Start(clone, clone, AnsiToUtf8(CloneDisplayName(prefs.NamePrefix, clone)));
    results.push_back(RunForClone(prefs, clone, command.verb, command.lastWordForAll, command.runsForAll));
    steps.Done(clone, results.back());
    if (!WaitSeconds(steps, prefs.StartIntervalTime)) break;
  }
  return results;
}

}  // namespace

std::optional<MachineResults> StartVms(int type, int vmxId, BatchSteps& steps) {
  if (!IsSelection(type)) return std::nullopt;
  // Kept as is: "start all" runs each clone's line twice, with "gui", a single
  // clone once without it; users' scripts that count or time the runs rely on it.
  return RunForSelection(LoadPrefs(), type, vmxId, {kStart, kInWindow, nullptr, 2}, steps);
}

std::optional<MachineResults> SuspendVms(int type, int vmxId, BatchSteps& steps) {
  if (!IsSelection(type)) return std::nullopt;
  MachineResults results = RunForSelection(LoadPrefs(), type, vmxId, {kSuspend}, steps);
  if (type == kOneClone && AllSucceeded(results)) MarkClonePaused(vmxId);  // not when vmrun refused
  return results;
}

std::optional<MachineResults> UnpauseVms(int type, int vmxId, BatchSteps& steps) {
  if (!IsSelection(type)) return std::nullopt;
  return RunForSelection(LoadPrefs(), type, vmxId, {kUnpause}, steps);
}

std::optional<MachineResults> ResetVms(int type, int vmxId, int mode, BatchSteps& steps) {
  const char* modeWord = ModeWord(mode);
  if (!IsSelection(type) || !modeWord) return std::nullopt;
  return RunForSelection(LoadPrefs(), type, vmxId, {kReset, modeWord, modeWord}, steps);
}

std::optional<MachineResults> StopVms(int type, int vmxId, int mode, BatchSteps& steps) {
  if (!IsSelection(type) || !ModeWord(mode)) return std::nullopt;
  return StopClones(LoadPrefs(), type, vmxId, mode, steps);
}

std::optional<MachineResults> StopClones(const VmwarePrefs& prefs, int type, int vmxId, int mode, BatchSteps& steps) {
  const char* modeWord = ModeWord(mode);
  if (!IsSelection(type) || !modeWord) return std::nullopt;
  return RunForSelection(prefs, type, vmxId, {kStop, modeWord, modeWord}, steps);
}

}  // namespace VmwareBackend
