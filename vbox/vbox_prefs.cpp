/*
 * Keeps the VirtualBox settings in one JSON file beside the program. SavePrefs rebuilds the whole
 * file from its arguments. LoadStoredPrefs reads the first entry of its Prefs array back as
 * stored, and LoadPrefs converts those strings to the ANSI code page the tools expect.
 * LoadPrefsText returns the file as compact text, and RunVBoxManage starts each tool line with the
 * converted InstallationPath.
 */
#include "vbox/vbox_prefs.h"

#include <io.h>

#include "support/json_file.h"
#include "support/program_directory.h"
#include "support/text_encoding.h"
#include "support/tool_line.h"

namespace VboxBackend {

namespace {

// What the tools will see of a text: only what the ANSI code page can hold.
// Kept as is: stored so (a character it cannot hold becomes its default
// character); the page shows the names as the tools will get them.
std::string ThroughAnsi(const std::string& utf8) { return AnsiToUtf8(Utf8ToAnsi(utf8)); }

// Mode 0 of _access tests only that the path exists, not that it can be read or parsed.
bool PrefsExist() { return _access(PrefsPath().c_str(), 0) == 0; }

}  // namespace

std::string PrefsPath() { return ProgramDirectory() + "VBoxPrefs.json"; }

bool SavePrefs(const std::string& installationPath, const std::string& masterName, const std::string& storagePath,
               const std::string& cloneType, int cloneNumber, const std::string& namePrefix, int startIntervalTime) {
  // All seven members go into one object, which is then wrapped in a one-element Prefs array: the
  // shape LoadStoredPrefs reads back from index 0.
  Json::Document prefs = Json::Document::object();
  Json::SetString(prefs, "InstallationPath", ThroughAnsi(installationPath));
  Json::SetString(prefs, "MasterName", ThroughAnsi(masterName));
  Json::SetString(prefs, "StoragePath", ThroughAnsi(storagePath));
  Json::SetString(prefs, "CloneTypy", cloneType);
  Json::SetNumber(prefs, "CloneNumber", cloneNumber);
  Json::SetString(prefs, "NamePrefix", ThroughAnsi(namePrefix));
  Json::SetNumber(prefs, "StartIntervalTime", startIntervalTime);
  Json::Document document = Json::Document::object();
  document["Prefs"] = Json::Document::array({std::move(prefs)});
  return JsonFile::Write(document, PrefsPath());
}

std::optional<std::string> LoadPrefsText() {
  if (!PrefsExist()) return std::nullopt;
  const std::optional<std::string> text = JsonFile::ReadCompact(PrefsPath());
  if (!text) return std::nullopt;
  // The file holds UTF-8, so the caller gets the same JSON converted to the ANSI code page.
  return Utf8ToAnsi(*text);
}

VboxPrefs LoadStoredPrefs() {
  VboxPrefs prefs;
  const std::optional<Json::Document> document = JsonFile::Read(PrefsPath());
  // A missing or unparsable file gives the defaults: empty strings and zeros.
  if (!document) return prefs;
  const Json::Document* list = Json::GetArray(*document, "Prefs");
  // With no entry in Prefs the defaults stay; only the first entry is ever read, and any later
  // ones are ignored.
  if (Json::ArrayCount(list) == 0) return prefs;
  const Json::Document& first = (*list)[0];
  prefs.InstallationPath = Json::GetString(first, "InstallationPath");
  prefs.MasterName = Json::GetString(first, "MasterName");
  prefs.StoragePath = Json::GetString(first, "StoragePath");
  prefs.CloneTypy = Json::GetString(first, "CloneTypy");
  prefs.CloneNumber = Json::GetNumber(first, "CloneNumber");
  prefs.NamePrefix = Json::GetString(first, "NamePrefix");
  prefs.StartIntervalTime = Json::GetNumber(first, "StartIntervalTime");
  return prefs;
}

VboxPrefs LoadPrefs() {
  VboxPrefs prefs = LoadStoredPrefs();
  // Only the strings are converted; the two numbers pass through as read.
  prefs.InstallationPath = Utf8ToAnsi(prefs.InstallationPath);
  prefs.MasterName = Utf8ToAnsi(prefs.MasterName);
  prefs.StoragePath = Utf8ToAnsi(prefs.StoragePath);
  prefs.CloneTypy = Utf8ToAnsi(prefs.CloneTypy);
  prefs.NamePrefix = Utf8ToAnsi(prefs.NamePrefix);
  return prefs;
}

ToolRun RunVBoxManage(const VboxPrefs& prefs, const std::string& arguments) {
  return RunToolLine(prefs.InstallationPath, arguments);
}

}  // namespace VboxBackend
