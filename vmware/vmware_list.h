#pragma once
// The clone list bootlist.json in the program folder: the clones found on
// disk, each with the state Workstation reports for it. The page shows it.
//
// {"code": 200, "data": [{"id", "name", "path", "state"}, ...]} (UTF-8); data
// is left out when no clone folder is found. state is "unknown", "runing" or
// "paused".

#include <optional>
#include <string>

namespace VmwareBackend {

std::string BootListPath();

struct ListRefresh {
  bool rebuilt = false;      // the list was rebuilt from the storage folder
  std::string runningError;  // why vmrun's running list could not be read (UTF-8); "" when it was
};

// Rebuilds the clone list from the storage folder's clone folders (in the
// order NTFS lists them), marks as "runing" the clones vmrun lists as running
// (paths compared as Windows does: letter case and separators aside) and as
// "paused" those the inventory records so. Also rewrites the scratch files
// 1.vdat, dir.vlist (folder names) and list.dat (vmrun's answer) in the
// current folder. Only folders named by a clone number are clones; others
// are the user's and left out. Not rebuilt, with the list left as it was,
// when the settings file or the storage folder is missing, the folder cannot
// be listed or the list cannot be written. When vmrun's answer is no list
// (an error, or no answer at all) every clone stays "unknown" and
// runningError says why.
ListRefresh RefreshList();

// The clone list as compact JSON text; nullopt when there is none.
std::optional<std::string> LoadBootListText();

// The number of subfolders of StoragePath, their names also written to
// 1.vdat; -1 without a settings file, 0 when the folder cannot be listed.
int CountCloneFolders();

// Sets "paused" on every clone of the list that Workstation's inventory
// records as paused (suspended). False when the list is missing or unreadable,
// or, while the list holds clones, the inventory cannot be read.
bool MarkPausedFromInventory();

// Records clone `id` as "paused" in the list at once, until the next refresh.
// Nothing is written when the list is missing or does not hold the clone.
void MarkClonePaused(int id);

}  // namespace VmwareBackend
