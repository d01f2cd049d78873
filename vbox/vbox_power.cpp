#include "vbox/vbox_power.h"

#include <windows.h>

#include <string>
#include <vector>

#include "support/batch_steps.h"
#include "support/command_line.h"
#include "support/interval_wait.h"
#include "support/json_file.h"
#include "support/text_encoding.h"
#include "support/vboxmanage_words.h"
#include "vbox/vbox_clone_layout.h"
#include "vbox/vbox_list.h"
#include "vbox/vbox_prefs.h"

namespace VboxBackend {

namespace {

using namespace VBoxManageWords;

constexpr int kEveryClone = 0;
constexpr int kOneClone = 1;

// A machine whose process is still ending after its power off stays locked
// for a second or two.
constexpr int kUnlockRetries = 5;
constexpr uint64_t kUnlockWaitMs = 2000;

// The blanks around the words of a power line: before the command, before the
// machine and before the action. Kept as is: the doubled blanks of the lines
// for every clone (a single clone's lines have single spaces); users' scripts
// that match these command lines word for word rely on them.
struct LineSpacing {
  const char* beforeCommand;
  const char* beforeMachine;
  const char* beforeAction;
};

constexpr LineSpacing kSingleSpaced = {" ", " ", " "};

struct PowerAction {
  const char* command;
  const char* action;
  LineSpacing everyClone;
};

constexpr PowerAction kStart = {kStartVm, kHeadless, {"  ", "  ", "  "}};
constexpr PowerAction kPowerOffAction = {kControlVm, kPowerOff, {" ", "  ", " "}};
constexpr PowerAction kPauseAction = {kControlVm, kPause, {" ", "  ", "  "}};
constexpr PowerAction kResumeAction = {kControlVm, kResume, {" ", "  ", "  "}};
constexpr PowerAction kResetAction = {kControlVm, kReset, {" ", "  ", "  "}};

bool IsKnownType(int type) { return type == kEveryClone || type == kOneClone; }

bool IsChosen(const Json::Document& record, int type, int id) {
  return type == kEveryClone || Json::GetNumber(record, "id") == id;
}

std::string Uuid(const Json::Document& record) { return Utf8ToAnsi(Json::GetString(record, "uuid")); }

int IdOf(const Json::Document& record) { return static_cast<int>(Json::GetNumber(record, "id")); }

std::string PowerArguments(const PowerAction& action, const LineSpacing& spacing, const std::string& uuid) {
  return spacing.beforeCommand + std::string(action.command) + spacing.beforeMachine + uuid + spacing.beforeAction +
         action.action;
}

// The chosen clones of the list, in its order (one at most for a single clone).
std::vector<const Json::Document*> ChosenClones(const Json::Document& records, int type, int id) {
  std::vector<const Json::Document*> chosen;
  for (const Json::Document& record : records) {
    if (!IsChosen(record, type, id)) continue;
    chosen.push_back(&record);
    if (type == kOneClone) break;
  }
  return chosen;
}

// Runs the action on the chosen clones of the list (a missing or unreadable
// list has none), until a stop is asked for.
MachineResults RunOnClones(const VboxPrefs& prefs, const PowerAction& action, int type, int id, BatchSteps& steps) {
  std::optional<Json::Document> list = ReadCloneList();
  Json::Document* records = list ? CloneRecords(*list) : nullptr;
  if (!records) return {};
  const LineSpacing& spacing = type == kEveryClone ? action.everyClone : kSingleSpaced;
  const std::vector<const Json::Document*> chosen = ChosenClones(*records, type, id);
  steps.Begin(static_cast<int>(chosen.size()));
  MachineResults results;
  for (size_t i = 0; i < chosen.size() && !steps.StopRequested(); ++i) {
    const Json::Document& record = *chosen[i];
    steps.Start(static_cast<int>(i), IdOf(record), Json::GetString(record, "name"));
    const ToolRun run = RunVBoxManage(prefs, PowerArguments(action, spacing, Uuid(record)));
    results.push_back(ResultOfRun(IdOf(record), Json::GetString(record, "name"), run));
    steps.Done(static_cast<int>(i), results.back());
  }
  return results;
}

std::optional<MachineResults> ActOnListedClones(const PowerAction& action, int type, int id, BatchSteps& steps) {
  if (!CloneListExists() || !IsKnownType(type)) return std::nullopt;
  return RunOnClones(LoadPrefs(), action, type, id, steps);
}

bool IsLockedRefusal(const ToolRun& run) {
  return !run.Succeeded() && (run.err.find(kLockedCode) != std::string::npos ||
                              run.err.find(kLockedWord) != std::string::npos);
}

// " unregistervm  <uuid> --delete", tried again while the machine is locked;
// then, once it is gone, " snapshot  <master>  delete  <snapshot>". Kept as
// is: the doubled blanks; users' scripts that match these lines rely on them.
MachineResult UnregisterAndDeleteSnapshot(const VboxPrefs& prefs, const Json::Document& record) {
  const std::string unregister = std::string(" ") + kUnregisterVm + "  " + Uuid(record) + " " + kDeleteFiles;
  ToolRun run = RunVBoxManage(prefs, unregister);
  for (int retry = 0; retry < kUnlockRetries && IsLockedRefusal(run); ++retry) {
    WaitMillisecondsHandlingMessages(kUnlockWaitMs);
    run = RunVBoxManage(prefs, unregister);
  }
  MachineResult result = ResultOfRun(IdOf(record), Json::GetString(record, "name"), run);
  if (!result.ok) return result;  // a clone still registered keeps its snapshot busy
  RunVBoxManage(prefs, std::string(" ") + kSnapshot + "  " +
                           QuoteIfSpaced(Utf8ToAnsi(Json::GetString(record, "belongTo"))) + "  " + kDelete + "  " +
                           std::to_string(Json::GetNumber(record, "snapshot")));
  return result;
}

// The folder the clone was made in, once the tool has taken the machine out of
// it and nothing else is left there. A link to elsewhere stays.
void RemoveEmptyBaseFolder(const VboxPrefs& prefs, const Json::Document& record) {
  const std::string folder = CloneBaseFolder(prefs.StoragePath, IdOf(record));
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return;
  }
  RemoveDirectoryA(folder.c_str());  // refuses a folder that is not empty
}

MachineResult DeleteClone(const VboxPrefs& prefs, const Json::Document& record) {
  MachineResult result = UnregisterAndDeleteSnapshot(prefs, record);
  RemoveEmptyBaseFolder(prefs, record);  // an empty one is of no use, whatever the tool did
  return result;
}

MachineResults DeleteEveryClone(const VboxPrefs& prefs, BatchSteps& steps) {
  // The power offs are not reported as steps of their own, but may be cut
  // short: then nothing is deleted.
  QuietBatchSteps poweringOff(steps);
  RunOnClones(prefs, kPowerOffAction, kEveryClone, 0, poweringOff);  // a running machine cannot be unregistered
  if (steps.StopRequested()) return {};
  std::optional<Json::Document> list = ReadCloneList();
  Json::Document* records = list ? CloneRecords(*list) : nullptr;
  MachineResults results;
  Json::Document remaining = Json::Document::array();
  if (records) {
    steps.Begin(static_cast<int>(records->size()));
    int index = 0;
    for (const Json::Document& record : *records) {
      // After a stop the clones not yet deleted stay listed, as they stay on disk.
      if (steps.StopRequested()) {
        remaining.push_back(record);
        continue;
      }
      steps.Start(index, IdOf(record), Json::GetString(record, "name"));
      results.push_back(DeleteClone(prefs, record));
      steps.Done(index++, results.back());
      if (!results.back().ok) remaining.push_back(record);
    }
  }
  // Not the folder named by StoragePath: it is only the clones' name prefix and
  // may be a drive root or a folder of the user's.
  if (remaining.empty()) {
    DeleteFileA(CloneListPath().c_str());
  } else {
    (*list)["data"] = std::move(remaining);  // what the tool would not delete stays listed
    JsonFile::Write(*list, CloneListPath());
  }
  return results;
}

MachineResults DeleteOneClone(const VboxPrefs& prefs, int id, BatchSteps& steps) {
  std::optional<Json::Document> list = ReadCloneList();
  RunOnClones(prefs, kPowerOffAction, kOneClone, id, NoBatchSteps());
  if (!list) return {};  // an unreadable list is not overwritten
  MachineResults results;
  if (Json::Document* records = CloneRecords(*list)) {
    for (size_t i = 0; i < records->size(); ++i) {
      if (!IsChosen((*records)[i], kOneClone, id)) continue;
      steps.Begin(1);
      steps.Start(0, IdOf((*records)[i]), Json::GetString((*records)[i], "name"));
      results.push_back(DeleteClone(prefs, (*records)[i]));
      steps.Done(0, results.back());
      // Kept as is: the clones after it keep their ids; the page addresses clones by them.
      if (results.back().ok) records->erase(i);
      break;
    }
  }
  JsonFile::Write(*list, CloneListPath());
  return results;
}

}  // namespace

std::optional<MachineResults> StartVms(int type, int id, BatchSteps& steps) {
  // Kept as is: start alone asks for the settings, not the list (a missing list
  // starts nothing and answers 0); the page and users' scripts rely on that answer.
  if (!PrefsExist() || !IsKnownType(type)) return std::nullopt;
  return RunOnClones(LoadPrefs(), kStart, type, id, steps);
}

std::optional<MachineResults> PowerOffVms(int type, int id, BatchSteps& steps) {
  return ActOnListedClones(kPowerOffAction, type, id, steps);
}
std::optional<MachineResults> PauseVms(int type, int id, BatchSteps& steps) {
  return ActOnListedClones(kPauseAction, type, id, steps);
}
std::optional<MachineResults> ResumeVms(int type, int id, BatchSteps& steps) {
  return ActOnListedClones(kResumeAction, type, id, steps);
}
std::optional<MachineResults> ResetVms(int type, int id, BatchSteps& steps) {
  return ActOnListedClones(kResetAction, type, id, steps);
}

std::optional<MachineResults> DeleteVms(int type, int id, BatchSteps& steps) {
  if (!CloneListExists() || !IsKnownType(type)) return std::nullopt;
  const VboxPrefs prefs = LoadPrefs();
  return type == kEveryClone ? DeleteEveryClone(prefs, steps) : DeleteOneClone(prefs, id, steps);
}

}  // namespace VboxBackend
