#pragma once
// VirtualBox settings: VBoxPrefs.json in the program folder, holding
// {"Prefs": [ { the seven members below, in this order } ]}.

#include <cstdint>
#include <optional>
#include <string>

#include "support/tool_run_to_end.h"

struct VboxPrefs {
  std::string InstallationPath;  // the quoted VBoxManage.exe command, first word of every tool line
  std::string MasterName;        // name or UUID of the registered master machine
  std::string StoragePath;       // clone i is made in the folder StoragePath<i>
  std::string CloneTypy;         // the clone kind word. Kept as is: so spelled; stored files use it
  int64_t CloneNumber = 0;       // Kept as is: stored for the page; no operation reads it
  std::string NamePrefix;        // clone i is named NamePrefix<i>
  int64_t StartIntervalTime = 0; // Kept as is: stored for the page; no operation reads it
};

namespace VboxBackend {

// Writes the settings file anew. The paths and names go through the ANSI code
// page and back (a character it cannot hold is stored as its default
// character); the clone kind is stored as given. True when the new file is in place.
bool SavePrefs(const std::string& installationPath, const std::string& masterName, const std::string& storagePath,
               const std::string& cloneType, int cloneNumber, const std::string& namePrefix, int startIntervalTime);

// The settings file as compact JSON text in the ANSI code page; nullopt when
// it is missing or cannot be read as JSON.
std::optional<std::string> LoadPrefsText();

// The settings as the operations use them: every string in the ANSI code page;
// a missing file or member reads as "" and 0.
VboxPrefs LoadPrefs();

// The settings exactly as stored: every string UTF-8.
VboxPrefs LoadStoredPrefs();

// Full path of the settings file.
std::string PrefsPath();

// Runs VBoxManage with the arguments (which bring their own leading blank)
// to its end; not run (not started) when the settings name no tool.
ToolRun RunVBoxManage(const VboxPrefs& prefs, const std::string& arguments);

}  // namespace VboxBackend
