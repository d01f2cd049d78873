#include "vmware/vmware_delete.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/command_line.h"
#include "support/folder_tree.h"
#include "support/text_encoding.h"
#include "support/tool_run_to_end.h"
#include "support/vmrun_words.h"
#include "vmware/vmware_clone_layout.h"
#include "vmware/vmware_inventory.h"
#include "vmware/vmware_list.h"
#include "vmware/vmware_power.h"
#include "vmware/vmware_prefs.h"

namespace VmwareBackend {

namespace {

using namespace VmrunWords;

constexpr int kAllClones = 0;
constexpr int kOneClone = 1;
constexpr int kHardStop = 1;

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Runs a line through the command interpreter, hidden, until it has finished.
void RunInCommandInterpreter(const std::string& line) {
  char interpreter[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("ComSpec", interpreter, sizeof(interpreter));
  const std::string program = length > 0 && length < sizeof(interpreter) ? interpreter : "cmd.exe";
  RunToolToEnd(QuoteIfSpaced(program) + " /c " + line);
}

constexpr char kFolderRemains[] = "The clone's folder could not be removed completely (a file in it is in use or read-only).";

// Removes a clone's folder; its result says whether it is gone.
MachineResult RemoveCloneFolder(const VmwarePrefs& prefs, int id) {
  const std::string folder = CloneFolder(prefs.StoragePath, id);
  DeleteTree(folder);
  const std::string name = AnsiToUtf8(CloneDisplayName(prefs.NamePrefix, id));
  if (Exists(folder)) return FailedMachine(id, name, kFolderRemains);
  return MachineResult{id, name, true, 0, ""};
}

// Only what Tarnwick made goes: the folders that hold a clone where cloning
// puts it (StoragePath, n, "\", n, ".vmx"), named by the clone number as the
// list names them, then the storage folder if that left it empty. Whatever
// else the user keeps there stays, numbered folders without a clone included.
MachineResults RemoveCloneFolders(const VmwarePrefs& prefs, BatchSteps& steps) {
  const std::string& storagePath = prefs.StoragePath;
  if (storagePath.empty() || IsVolumeRoot(storagePath) || !IsFolder(storagePath)) return {};
  const std::optional<std::vector<std::string>> folders = SubfolderNames(storagePath);
  if (!folders) return {};
  std::vector<int> clones;
  for (const std::string& name : *folders) {
    const std::optional<int> id = CloneIdOfFolder(name);
    if (id && IsFile(CloneMachinePath(storagePath, *id))) clones.push_back(*id);
  }
  // Once removing has begun it goes to the end: the list goes with the folders.
  steps.Begin(static_cast<int>(clones.size()));
  MachineResults results;
  for (size_t i = 0; i < clones.size(); ++i) {
    steps.Start(static_cast<int>(i), clones[i], AnsiToUtf8(CloneDisplayName(prefs.NamePrefix, clones[i])));
    results.push_back(RemoveCloneFolder(prefs, clones[i]));
    steps.Done(static_cast<int>(i), results.back());
  }
  RemoveDirectoryA(storagePath.c_str());  // fails, harmlessly, unless empty
  return results;
}

// Workstation's list of machines holds the user's other machines too: moved
// aside in one step, it can be brought back. A move that fails leaves it in place.
void SetInventoryAside() {
  const std::string inventory = InventoryPath();
  const std::string backup = inventory + kInventoryBackupExtension;
  MoveFileExA(inventory.c_str(), backup.c_str(), MOVEFILE_REPLACE_EXISTING);
}

MachineResults DeleteAllClones(const VmwarePrefs& prefs, BatchSteps& steps) {
  // The stops are not reported as steps of their own, but may be cut short:
  // then nothing is removed.
  QuietBatchSteps stopping(steps);
  StopClones(prefs, kAllClones, 0, kHardStop, stopping);  // a clone that was not running refuses: no matter
  if (steps.StopRequested()) return {};
  // Kept as is: Workstation is ended and started again, minimised, around the
  // removal; the page's confirmation tells the user so.
  RunInCommandInterpreter(kEndWorkstation);
  MachineResults results = RemoveCloneFolders(prefs, steps);
  DeleteFileA(BootListPath().c_str());
  SetInventoryAside();
  RunInCommandInterpreter(kStartWorkstationMinimised);
  return results;
}

MachineResults DeleteOneClone(const VmwarePrefs& prefs, int vmxId, BatchSteps& steps) {
  StopClones(prefs, kOneClone, vmxId, kHardStop);
  // Without a storage folder the clone's folder would be taken for \<n> at
  // the drive's root; no clone has a negative number.
  if (prefs.StoragePath.empty() || vmxId < 0) return {};
  steps.Begin(1);
  steps.Start(0, vmxId, AnsiToUtf8(CloneDisplayName(prefs.NamePrefix, vmxId)));
  MachineResult result = RemoveCloneFolder(prefs, vmxId);
  steps.Done(0, result);
  return {std::move(result)};
}

}  // namespace

std::optional<MachineResults> DeleteVms(int type, int vmxId, BatchSteps& steps) {
  if (type == kAllClones) return DeleteAllClones(LoadPrefs(), steps);
  if (type == kOneClone) return DeleteOneClone(LoadPrefs(), vmxId, steps);
  return std::nullopt;
}

}  // namespace VmwareBackend
