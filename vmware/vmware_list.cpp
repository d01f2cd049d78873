#include "vmware/vmware_list.h"

#include <io.h>

#include <map>
#include <set>
#include <vector>

#include "support/console_texts.h"
#include "support/diagnostics.h"
#include "support/folder_tree.h"
#include "support/json_file.h"
#include "support/message_pump.h"
#include "support/path_key.h"
#include "support/program_directory.h"
#include "support/scratch_file.h"
#include "support/text_encoding.h"
#include "support/tool_line.h"
#include "support/vmrun_words.h"
#include "vmware/vmware_clone_layout.h"
#include "vmware/vmware_inventory.h"
#include "vmware/vmware_prefs.h"
#include "vmware/vmware_running_list.h"

namespace VmwareBackend {

namespace {

// Kept as is: scratch files by bare name in the current folder, what the last
// refresh saw; users' scripts and support checks read them.
constexpr char kCountedFolders[] = "1.vdat";
constexpr char kListedFolders[] = "dir.vlist";
constexpr char kRunningList[] = "list.dat";

constexpr char kUnknown[] = "unknown";
constexpr char kRunning[] = "runing";  // Kept as is: so spelled; the page and stored lists use it
constexpr char kPaused[] = "paused";

bool Exists(const std::string& path) { return _access(path.c_str(), 0) == 0; }

// Notes whether the settings file is there, as every list operation does first.
bool PrefsPresent() {
  const bool present = Exists(PrefsPath());
  Diagnostic("%s\n", present ? ConsoleText::kVmwarePrefsPresent : ConsoleText::kVmwarePrefsMissing);
  return present;
}

bool BootListPresent(const std::string& path) {
  const bool present = Exists(path);
  Diagnostic("%s\n", present ? ConsoleText::kBootListPresent : ConsoleText::kBootListMissing);
  return present;
}

// The clone entries of a list document; nullptr when it has none.
Json::Document* CloneEntries(Json::Document& list) {
  if (!list.is_object()) return nullptr;
  const auto found = list.find("data");
  return found != list.end() && found->is_array() ? &*found : nullptr;
}

Json::Document NewCloneList(const VmwarePrefs& prefs, const std::vector<std::string>& folderNames) {
  Json::Document list = Json::Document::object();
  Json::SetNumber(list, "code", 200);
  for (const std::string& folderName : folderNames) {
    const std::optional<int> id = CloneIdOfFolder(folderName);
    if (!id) continue;  // the user's own folder: not a clone
    Json::Document clone = Json::Document::object();
    Json::SetNumber(clone, "id", *id);
    Json::SetString(clone, "name", AnsiToUtf8(CloneDisplayName(prefs.NamePrefix, *id)));
    Json::SetString(clone, "path", AnsiToUtf8(CloneMachinePath(prefs.StoragePath, *id)));
    Json::SetString(clone, "state", kUnknown);
    list["data"].push_back(std::move(clone));
  }
  return list;
}

void MarkRunning(Json::Document& list, const std::vector<std::string>& runningPaths) {
  Json::Document* clones = CloneEntries(list);
  if (!clones) return;
  std::set<std::wstring> running;
  for (const std::string& path : runningPaths) running.insert(PathKeyOfAnsi(path));
  for (Json::Document& clone : *clones) {
    const std::wstring key = PathKeyOfUtf8(Json::GetString(clone, "path"));
    if (!key.empty() && running.count(key)) Json::SetString(clone, "state", kRunning);
  }
}

}  // namespace

std::string BootListPath() { return ProgramDirectory() + "bootlist.json"; }

int CountCloneFolders() {
  if (!PrefsPresent()) return -1;
  const std::optional<std::vector<std::string>> folders = ListSubfolders(LoadPrefs().StoragePath, kCountedFolders);
  return folders ? static_cast<int>(folders->size()) : 0;
}

ListRefresh RefreshList() {
  ListRefresh refresh;
  if (!PrefsPresent()) return refresh;
  const VmwarePrefs prefs = LoadPrefs();  // once for the whole refresh
  // Kept as is: rewrites 1.vdat, though nothing here uses the count; readers of the file rely on it.
  ListSubfolders(prefs.StoragePath, kCountedFolders);
  if (prefs.StoragePath.empty() || !Exists(prefs.StoragePath)) {
    Diagnostic("access(): path not exist.\n");
    return refresh;
  }
  Diagnostic("access(): path exist.\n");
  const std::optional<std::vector<std::string>> folders = ListSubfolders(prefs.StoragePath, kListedFolders);
  if (!folders) {
    Diagnostic("%s\n", ConsoleText::kReadingFileFailed);
    return refresh;
  }

  // Every clone starts from "unknown": nothing is kept from the last refresh.
  Json::Document list = NewCloneList(prefs, *folders);
  const std::string listPath = BootListPath();
  if (!JsonFile::Write(list, listPath)) {
    Diagnostic("%s\n", ConsoleText::kBootListMissing);
    return refresh;
  }
  refresh.rebuilt = true;
  DispatchWaitingMessages();

  const ToolRun answer = RunToolLine(prefs.InstallationPath, std::string(" ") + VmrunWords::kListRunning);
  WriteScratchText(kRunningList, answer.out + answer.err + "\n");
  Diagnostic("%s\n", answer.out.c_str());
  const RunningList running = ParseRunningList(answer);
  if (running.read) {
    MarkRunning(list, running.paths);
    DispatchWaitingMessages();
    JsonFile::Write(list, listPath);
  } else {
    // Without vmrun's answer no clone can be told running or not: they stay
    // unknown, and the reply says why. Workstation's own record of the paused
    // ones still counts.
    refresh.runningError = running.error;
  }
  MarkPausedFromInventory();  // an inventory that cannot be read leaves the states as they are
  return refresh;
}

bool MarkPausedFromInventory() {
  const std::string listPath = BootListPath();
  if (!BootListPresent(listPath)) return false;
  std::optional<Json::Document> list = JsonFile::Read(listPath);
  if (!list) return false;
  Json::Document* clones = CloneEntries(*list);
  if (clones && !clones->empty()) {
    const std::optional<std::vector<InventoryMachine>> inventory = ReadInventory(InventoryPath());
    if (!inventory) {
      Diagnostic("%s\n", ConsoleText::kReadingFileFailed);
      return false;
    }
    // The first entry of a path counts, as Workstation shows it.
    std::map<std::wstring, std::string> states;
    for (const InventoryMachine& machine : *inventory) states.emplace(PathKeyOfUtf8(machine.path), machine.state);
    for (Json::Document& clone : *clones) {
      const std::wstring key = PathKeyOfUtf8(Json::GetString(clone, "path"));
      const auto found = key.empty() ? states.end() : states.find(key);
      if (found == states.end()) continue;
      if (found->second == VmrunWords::kInventoryPaused) {
        Diagnostic("%s\n", ConsoleText::kClonePaused);
        Json::SetString(clone, "state", kPaused);
      } else if (found->second == VmrunWords::kInventoryNormal) {
        Diagnostic("%s\n", ConsoleText::kStateFromRunningList);
      }
    }
  }
  JsonFile::Write(*list, listPath);
  return true;
}

std::optional<std::string> LoadBootListText() {
  const std::string listPath = BootListPath();
  if (!BootListPresent(listPath)) return std::nullopt;
  return JsonFile::ReadCompact(listPath);
}

void MarkClonePaused(int id) {
  const std::string listPath = BootListPath();
  std::optional<Json::Document> list = JsonFile::Read(listPath);
  if (!list) return;
  Json::Document* clones = CloneEntries(*list);
  if (!clones) return;
  // By the clone's number, not its place: with ten clones or more the list
  // runs 0, 1, 10, 11, ..., 2, and place and number part.
  for (Json::Document& clone : *clones) {
    if (clone.is_object() && Json::GetNumber(clone, "id") == id) {
      Json::SetString(clone, "state", kPaused);
      JsonFile::Write(*list, listPath);
      return;
    }
  }
}

}  // namespace VmwareBackend
