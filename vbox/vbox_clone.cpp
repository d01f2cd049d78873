#include "vbox/vbox_clone.h"

#include <string>

#include "support/batch_steps.h"
#include "support/command_line.h"
#include "support/json_file.h"
#include "support/text_encoding.h"
#include "support/vboxmanage_words.h"
#include "vbox/vbox_clone_layout.h"
#include "vbox/vbox_list.h"
#include "vbox/vbox_prefs.h"
#include "vbox/vbox_status.h"

namespace VboxBackend {

namespace {

using namespace VBoxManageWords;

// Kept as is: "dbug" until the status refresh reads the tool's values; the
// page and stored lists know a clone not yet refreshed by it.
constexpr char kPlaceholder[] = "dbug";

// " snapshot <master> take <i> --description= [--live ]--uniquename Space,Force"
std::string TakeSnapshotArguments(const std::string& master, const std::string& number, bool live) {
  return std::string(" ") + kSnapshot + " " + master + " " + kTake + " " + number + " " + kDescriptionOption + " " +
         (live ? std::string(kLive) + " " : std::string()) + kUniqueNameOptions;
}

// " clonevm <master> --basefolder="<storage><i>"  --name="<prefix><i>"   --options=<kind>
//   --options=KeepHwUUIDs  --register --mode=machine --snapshot=<i>" (one line).
// Kept as is: the two and three blanks between options; users' scripts that
// match this command line word for word rely on them.
std::string CloneArguments(const VboxPrefs& prefs, const std::string& master, int i) {
  const std::string number = std::to_string(i);
  return std::string(" ") + kCloneVm + " " + master + " " + kBaseFolderOption + "\"" +
         CloneBaseFolder(prefs.StoragePath, i) + "\"  " + kNameOption + "\"" + CloneName(prefs.NamePrefix, i) +
         "\"   " + kOptionsOption + prefs.CloneTypy + " " + kKeepHardwareUuids + "  " + kRegister + " " +
         kMachineMode + " " + kSnapshotOption + number;
}

// The snapshot's UUID from "Snapshot taken. UUID: <uuid>"; "" when not printed.
std::string TakenSnapshotUuid(const ToolRun& run) {
  const size_t at = run.out.find(kSnapshotTakenUuid);
  if (at == std::string::npos) return std::string();
  return ValueAfterKey(run.out.substr(at), kUuidKey);
}

struct Master {
  std::string word;  // as it goes on the command line
  bool running = false;
  MachineResult query;  // the state query's result: ok, or why the master cannot be used
};

Master ReadMaster(const VboxPrefs& prefs) {
  Master master;
  master.word = QuoteIfSpaced(prefs.MasterName);
  const ToolRun info = RunVBoxManage(prefs, std::string(" ") + kShowVmInfo + " " + master.word);
  master.query = ResultOfRun(-1, AnsiToUtf8(prefs.MasterName), info);
  master.running = ValueAfterKey(info.out, kStateKey).starts_with(kRunningState);
  return master;
}

// Takes clone i's snapshot and makes the clone; its result.
MachineResult MakeClone(const VboxPrefs& prefs, const Master& master, int i) {
  const std::string number = std::to_string(i);
  const std::string name = AnsiToUtf8(CloneName(prefs.NamePrefix, i));
  // The snapshot must exist before the clone is made from it: each run ends first.
  const ToolRun snapshot = RunVBoxManage(prefs, TakeSnapshotArguments(master.word, number, master.running));
  if (!snapshot.Succeeded()) return ResultOfRun(i, name, snapshot);
  const MachineResult clone = ResultOfRun(i, name, RunVBoxManage(prefs, CloneArguments(prefs, master.word, i)));
  if (!clone.ok) {
    // Nothing depends on the snapshot now. By its UUID where the tool gave it:
    // an earlier snapshot of the same name may be a listed clone's.
    const std::string uuid = TakenSnapshotUuid(snapshot);
    RunVBoxManage(prefs, std::string(" ") + kSnapshot + " " + master.word + " " + kDelete + " " +
                             (uuid.empty() ? number : uuid));
  }
  return clone;
}

Json::Document NewRecord(const VboxPrefs& prefs, int i) {
  Json::Document record = Json::Document::object();
  Json::SetNumber(record, "id", i);
  Json::SetNumber(record, "snapshot", i);
  Json::SetString(record, "name", AnsiToUtf8(CloneName(prefs.NamePrefix, i)));
  Json::SetString(record, "uuid", kPlaceholder);
  Json::SetString(record, "path", kPlaceholder);
  Json::SetString(record, "state", kPlaceholder);
  Json::SetString(record, "belongTo", AnsiToUtf8(prefs.MasterName));
  return record;
}

}  // namespace

std::optional<MachineResults> CloneFromMaster(int count, BatchSteps& steps) {
  if (!PrefsExist()) return std::nullopt;
  const VboxPrefs prefs = LoadPrefs();

  MachineResults results;
  Json::Document records = Json::Document::array();
  if (count > 0) {
    const Master master = ReadMaster(prefs);
    steps.Begin(count);
    for (int i = 0; i < count && !steps.StopRequested(); ++i) {
      const std::string name = AnsiToUtf8(CloneName(prefs.NamePrefix, i));
      steps.Start(i, i, name);
      if (!master.query.ok) {
        results.push_back(FailedMachine(i, name, master.query.error));
        results.back().exitCode = master.query.exitCode;
      } else {
        results.push_back(MakeClone(prefs, master, i));
        if (results.back().ok) records.push_back(NewRecord(prefs, i));
      }
      steps.Done(i, results.back());
    }
    // Nothing made: the clones listed before are still there and stay listed.
    if (records.empty()) return results;
  }
  Json::Document list = Json::Document::object();
  Json::SetNumber(list, "code", 200);
  if (!records.empty()) list["data"] = std::move(records);
  JsonFile::Write(list, CloneListPath());
  return results;
}

}  // namespace VboxBackend
