#include "commands/shell_commands.h"

#include <io.h>

#include "program_version.h"

#include "commands/installed_tool.h"
#include "commands/result_texts.h"
#include "commands/shell_choosers.h"
#include "support/console_texts.h"
#include "support/diagnostics.h"
#include "support/text_encoding.h"
#include "support/vmrun_words.h"
#include "support/vboxmanage_words.h"
#include "vbox/vbox_prefs.h"
#include "vmware/vmware_prefs.h"

namespace ShellCommands {

namespace {

// Kept as is: the fixed version text "1.0.1 Standard"; the page and users'
// scripts read it. The program's own version (the one its version resource
// and installer carry) goes beside it.
constexpr char kVersionNumber[] = "1.0.1 Standard";
constexpr char kProgramVersion[] = TARNWICK_VERSION_TEXT;

ShellChoosers& Choosers(CommandEnvironment& environment) {
  return environment.choosers ? *environment.choosers : SystemShellChoosers();
}

// A folder chooser's reply: the chosen folder made into the member's text
// (ANSI, then UTF-8), or -1 with the console note when cancelled.
template <class MakeText>
void AnswerFolder(CommandEnvironment& environment, ScriptReply& reply, const char* member, const char* cancelNote,
                  MakeText makeText) {
  std::string folder;
  if (!Choosers(environment).ChooseFolder(folder)) {
    Diagnostic("%s\n", cancelNote);
    return;  // Kept as is: a cancel answers -1 with no msg; the page takes that for "cancelled"
  }
  reply.data[member] = AnsiToUtf8(makeText(folder));
  reply.Succeed(ResultText::kOk);
}

}  // namespace

// Kept as is: the lower-case member "installpath" (VirtualBox's chooser says
// "InstallationPath"); the page reads it so.
void ChooseVmrunFolder(const LenientValue&, ScriptReply& reply, CommandEnvironment& environment) {
  AnswerFolder(environment, reply, "installpath", ConsoleText::kNoFolderChosen,
               [](const std::string& folder) { return "\"" + folder + "\\" + std::string(VmrunWords::kToolFileName) + "\""; });
}

void ChooseVBoxManageFolder(const LenientValue&, ScriptReply& reply, CommandEnvironment& environment) {
  AnswerFolder(environment, reply, "InstallationPath", ConsoleText::kNoFolderChosen, [](const std::string& folder) {
    return "\"" + folder + "\\" + VBoxManageWords::kToolFileName + "\"";
  });
}

void ChooseStorageFolder(const LenientValue&, ScriptReply& reply, CommandEnvironment& environment) {
  // Kept as is: a backslash is always appended, so a drive root gets two,
  // which the file system takes as one; stored StoragePath values end so.
  AnswerFolder(environment, reply, "StoragePath", ConsoleText::kNoStorageFolderChosen,
               [](const std::string& folder) { return folder + "\\"; });
}

void ChooseMasterFile(const LenientValue&, ScriptReply& reply, CommandEnvironment& environment) {
  std::string path;
  if (Choosers(environment).ChooseVmxFile(path)) Diagnostic("%s\n", path.c_str());
  reply.data["file"] = AnsiToUtf8(path);
  reply.Succeed(ResultText::kOk);
}

void OpenUrl(const LenientValue& data, ScriptReply&, CommandEnvironment& environment) {
  // The shell takes ANSI text. Kept as is: the reply is -1 with no msg
  // whatever the shell did; the page expects no more.
  Choosers(environment).OpenInShell(Utf8ToAnsi(data["url"].AsString()));
}

void GetVersion(const LenientValue& data, ScriptReply& reply, CommandEnvironment&) {
  // Kept as is: the version query also makes the settings file of an
  // installed hypervisor that has none yet, from the defaults the page sends
  // with it at start ("CloneTypy" for VirtualBox, "CloneType" for VMware). An
  // existing file is never touched.
  std::string toolCommand;
  if (_access(VboxBackend::PrefsPath().c_str(), 0) != 0 &&
      InstalledToolCommand(kVirtualBoxInstallLocation, VBoxManageWords::kToolFileName, toolCommand)) {
    VboxBackend::SavePrefs(toolCommand, data["MasterName"].AsString(), data["StoragePath"].AsString(),
                           data["CloneTypy"].AsString(), data["CloneNumber"].AsInt(), data["NamePrefix"].AsString(),
                           data["StartIntervalTime"].AsInt());
  }
  if (_access(VmwareBackend::PrefsPath().c_str(), 0) != 0 &&
      InstalledToolCommand(kVmwareInstallLocation, VmrunWords::kToolFileName, toolCommand)) {
    VmwareBackend::SavePrefs(toolCommand, data["MasterPath"].AsString(), data["StoragePath"].AsString(),
                             data["BootTask"].AsString(), data["CloneType"].AsString(), data["CloneNumber"].AsInt(),
                             data["NamePrefix"].AsString(), data["StartIntervalTime"].AsInt());
  }
  reply.data["VersionNumber"] = kVersionNumber;
  reply.data["ProgramVersion"] = kProgramVersion;
  reply.Succeed(ResultText::kVersion);
}

void CancelCommand(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  const bool found = environment.queue && environment.queue->Cancel(data["tag"].AsInt());
  reply.Answer(found, ResultText::kOk, ResultText::kNothingToCancel);
}

}  // namespace ShellCommands
