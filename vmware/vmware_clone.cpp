/*
 * Builds vmrun argument lines from the VMware settings and runs them one after another to clone
 * the master machine. CloneVms first clears and retakes the shared snapshot, then runs one clone
 * line per number and reports each through steps. At the end it deletes the snapshot, but only
 * when taking it had succeeded. The master path is quoted in both argument lines so that a path
 * with spaces stays one argument.
 */
#include "vmware/vmware_clone.h"

#include <string>

#include "support/command_line.h"
#include "support/message_pump.h"
#include "support/text_encoding.h"
#include "support/tool_line.h"
#include "support/vmrun_words.h"
#include "vmware/vmware_clone_layout.h"
#include "vmware/vmware_prefs.h"

namespace VmwareBackend {

namespace {

using namespace VmrunWords;

// " <snapshot verb> "<master>" 888"
std::string SnapshotArguments(const VmwarePrefs& prefs, const char* verb) {
  return std::string(" ") + verb + " \"" + prefs.MasterPath + "\" " + kSnapshotName;
}

// " -T ws clone "<master>" "<storage><i>\<i>.vmx" <type> -snapshot=888 -cloneName=<prefix><i>"
std::string CloneArguments(const VmwarePrefs& prefs, int i) {
  return std::string(" ") + kClone + " \"" + prefs.MasterPath + "\" \"" + CloneMachinePath(prefs.StoragePath, i) +
         "\" " + prefs.CloneTypy + " " + kFromSnapshot + " " + kCloneNameOption +
         QuoteIfSpaced(CloneDisplayName(prefs.NamePrefix, i));
}

}  // namespace

MachineResults CloneVms(int count, BatchSteps& steps) {
  const VmwarePrefs prefs = LoadPrefs();
  // Built once and used both before and after the batch, so that both removals name the same
  // snapshot.
  const std::string deleteSnapshot = SnapshotArguments(prefs, kDeleteSnapshot);
  RunToolLine(prefs.InstallationPath, deleteSnapshot);  // one left by an earlier run, if any
  // The id -1 marks this as no clone's result; its ok, error and exitCode decide the outcome of
  // every clone below.
  const MachineResult snapshot = ResultOfRun(-1, "", RunToolLine(prefs.InstallationPath, SnapshotArguments(prefs, kTakeSnapshot)));

  MachineResults results;
  // A negative count reports zero steps, and the loop then runs no round.
  steps.Begin(count > 0 ? count : 0);
  for (int i = 0; i < count && !steps.StopRequested(); ++i) {
    const std::string name = AnsiToUtf8(CloneDisplayName(prefs.NamePrefix, i));
    steps.Start(i, i, name);
    if (!snapshot.ok) {
      // Nothing to clone from: every clone would fail the same way.
      results.push_back(FailedMachine(i, name, snapshot.error));
      results.back().exitCode = snapshot.exitCode;
    } else {
      results.push_back(ResultOfRun(i, name, RunToolLine(prefs.InstallationPath, CloneArguments(prefs, i))));
      DispatchWaitingMessages();
    }
    steps.Done(i, results.back());
  }
  if (snapshot.ok) RunToolLine(prefs.InstallationPath, deleteSnapshot);
  return results;
}

}  // namespace VmwareBackend
