#include "commands/vbox_commands.h"

#include "commands/clone_input_check.h"
#include "commands/installed_tool.h"
#include "commands/machine_outcomes.h"
#include "commands/result_texts.h"
#include "support/text_encoding.h"
#include "support/vboxmanage_words.h"
#include "vbox/vbox_clone.h"
#include "vbox/vbox_list.h"
#include "vbox/vbox_power.h"
#include "vbox/vbox_prefs.h"
#include "vbox/vbox_selection.h"
#include "vbox/vbox_status.h"

namespace VboxCommands {

namespace {

using PowerOperation = std::optional<MachineResults> (*)(int type, int id, BatchSteps& steps);

// Kept as is: the result goes back under the command's own name, 0 when every
// clone did as asked, -1 when the command was refused or a clone failed; the
// page and users' scripts read it there.
void RunPowerOperation(PowerOperation operation, const char* func, const LenientValue& data, ScriptReply& reply,
                       CommandEnvironment& environment) {
  const std::optional<MachineResults> results =
      operation(data["type"].AsInt(), data["id"].AsInt(), environment.Steps());
  const bool ok =
      AnswerWithOutcomes(results, reply, ResultText::kOk, ResultText::kNoVboxList, ResultText::kExecFailed);
  reply.data[func] = ok ? 0 : ResultText::kFailedResult;
}

}  // namespace

void SaveSettings(const LenientValue& data, ScriptReply& reply, CommandEnvironment&) {
  // An installed VirtualBox names its own VBoxManage.exe; the page's path is
  // only used when the registry has none.
  std::string toolCommand;
  if (!InstalledToolCommand(kVirtualBoxInstallLocation, VBoxManageWords::kToolFileName, toolCommand))
    toolCommand = data["InstallationPath"].AsString();
  // Kept as is: the request member "CloneTypy", and the missing-configuration
  // text for a failed save; the page sends the one and knows the other.
  const bool saved = VboxBackend::SavePrefs(toolCommand, data["MasterName"].AsString(), data["StoragePath"].AsString(),
                                            data["CloneTypy"].AsString(), data["CloneNumber"].AsInt(),
                                            data["NamePrefix"].AsString(), data["StartIntervalTime"].AsInt());
  reply.data["state"] = saved;
  reply.Answer(saved, ResultText::kOk, ResultText::kNoConfig);
}

void LoadSettingsText(const LenientValue&, ScriptReply& reply, CommandEnvironment&) {
  const std::optional<std::string> text = VboxBackend::LoadPrefsText();
  // Kept as is: the member "RsultBoxPrefs" and "-1" for no settings; the page reads both.
  reply.data["RsultBoxPrefs"] = text ? AnsiToUtf8(*text) : std::string(ResultText::kNoList);
  reply.Answer(text.has_value(), ResultText::kOk, ResultText::kNoVboxPrefs);
}

void RefreshStates(const LenientValue&, ScriptReply& reply, CommandEnvironment&) {
  const std::optional<std::string> text = VboxBackend::RefreshStates();  // already UTF-8
  // Kept as is: the member "Rsultvboxlist" and "-1" for no list; the page reads both.
  reply.data["Rsultvboxlist"] = text.value_or(ResultText::kNoList);
  reply.Answer(text.has_value(), ResultText::kOk, ResultText::kNoVboxList);
}

void ListSelectable(const LenientValue&, ScriptReply& reply, CommandEnvironment&) {
  const std::optional<std::string> text = VboxBackend::ListSelectableVms();
  // Kept as is: the member "RsultseLectlist", "-1" and the clone failure text
  // when no machine can be chosen; the page reads them.
  reply.data["RsultseLectlist"] = text ? AnsiToUtf8(*text) : std::string(ResultText::kNoList);
  reply.Answer(text.has_value(), ResultText::kOk, ResultText::kCloneFailed);
}

// Kept as is: the clone result, 0 or -1, goes back as "RsultseLectlist" (the
// selection list's member name); the page and users' scripts read it there.
void CloneMaster(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  const LenientValue number = data["number"];
  // Without a settings file the operation answers -1 on its own, running nothing.
  if (VboxBackend::PrefsExist()) {
    if (const auto refusal = CheckVboxCloneInput(VboxBackend::LoadStoredPrefs(), number)) {
      reply.data["RsultseLectlist"] = -1;
      AnswerRefusal(*refusal, reply);
      return;
    }
  }
  const std::optional<MachineResults> results = VboxBackend::CloneFromMaster(number.AsInt(), environment.Steps());
  const bool ok =
      AnswerWithOutcomes(results, reply, ResultText::kCloneOk, ResultText::kCloneFailed, ResultText::kCloneFailed);
  reply.data["RsultseLectlist"] = ok ? 0 : ResultText::kFailedResult;
}

void Start(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  RunPowerOperation(VboxBackend::StartVms, "startVBox", data, reply, environment);
}

void PowerOff(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  RunPowerOperation(VboxBackend::PowerOffVms, "offVBox", data, reply, environment);
}

void Reset(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  RunPowerOperation(VboxBackend::ResetVms, "restVBox", data, reply, environment);
}

void Delete(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  RunPowerOperation(VboxBackend::DeleteVms, "delVBox", data, reply, environment);
}

void Pause(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  RunPowerOperation(VboxBackend::PauseVms, "unpauseVBox", data, reply, environment);
}

void Resume(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  RunPowerOperation(VboxBackend::ResumeVms, "repauseVBox", data, reply, environment);
}

}  // namespace VboxCommands
