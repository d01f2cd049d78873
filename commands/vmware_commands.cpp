#include "commands/vmware_commands.h"

#include "commands/clone_input_check.h"
#include "commands/installed_tool.h"
#include "commands/machine_outcomes.h"
#include "commands/result_texts.h"
#include "support/registry.h"
#include "support/vmrun_words.h"
#include "vmware/vmware_clone.h"
#include "vmware/vmware_delete.h"
#include "vmware/vmware_list.h"
#include "vmware/vmware_power.h"
#include "vmware/vmware_prefs.h"

namespace VmwareCommands {

void SaveSettings(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  // An installed Workstation names its own vmrun.exe; the page's path is only
  // used when the registry has none.
  std::string toolCommand;
  if (!InstalledToolCommand(kVmwareInstallLocation, VmrunWords::kToolFileName, toolCommand))
    toolCommand = data["InstallationPath"].AsString();
  // Kept as is: the request's "CloneType" is stored as "CloneTypy"; the page
  // sends the one and stored settings files hold the other.
  const bool saved = VmwareBackend::SavePrefs(
      toolCommand, data["MasterPath"].AsString(), data["StoragePath"].AsString(), data["BootTask"].AsString(),
      data["CloneType"].AsString(), data["CloneNumber"].AsInt(), data["NamePrefix"].AsString(),
      data["StartIntervalTime"].AsInt());
  reply.data["launch_time"] = environment.launchTime;
  reply.Answer(saved, ResultText::kOk, ResultText::kSaveFailed);
}

void CloneMachines(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  const LenientValue number = data["number"];
  if (const auto refusal = CheckVmwareCloneInput(VmwareBackend::LoadStoredPrefs(), number)) {
    reply.data["state"] = false;
    AnswerRefusal(*refusal, reply);
    return;
  }
  const MachineResults cloned = VmwareBackend::CloneVms(number.AsInt(), environment.Steps());
  // Kept as is: a failed VMware clone answers with the VirtualBox text; the
  // page and users' scripts recognise a failed clone by it.
  reply.data["state"] =
      AnswerWithOutcomes(cloned, reply, ResultText::kCloneOk, ResultText::kCloneFailed, ResultText::kCloneFailed);
}

namespace {

// The power and delete commands answer alike: whether every clone did as
// asked as state, and what each one did.
void AnswerOperation(const std::optional<MachineResults>& results, ScriptReply& reply) {
  reply.data["state"] =
      AnswerWithOutcomes(results, reply, ResultText::kOk, ResultText::kExecFailed, ResultText::kExecFailed);
}

}  // namespace

void StartMachines(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  AnswerOperation(VmwareBackend::StartVms(data["type"].AsInt(), data["VmxId"].AsInt(), environment.Steps()), reply);
}

void ResetMachines(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  AnswerOperation(
      VmwareBackend::ResetVms(data["type"].AsInt(), data["VmxId"].AsInt(), data["Restart_Type"].AsInt(),
                              environment.Steps()), reply);
}

void SuspendMachines(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  AnswerOperation(VmwareBackend::SuspendVms(data["type"].AsInt(), data["VmxId"].AsInt(), environment.Steps()), reply);
}

void UnpauseMachines(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  AnswerOperation(VmwareBackend::UnpauseVms(data["type"].AsInt(), data["VmxId"].AsInt(), environment.Steps()), reply);
}

void StopMachines(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  AnswerOperation(VmwareBackend::StopVms(data["type"].AsInt(), data["VmxId"].AsInt(), data["off_Type"].AsInt(),
                                         environment.Steps()),
                  reply);
}

void DeleteMachines(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment) {
  AnswerOperation(VmwareBackend::DeleteVms(data["type"].AsInt(), data["VmxId"].AsInt(), environment.Steps()), reply);
}

void RefreshCloneList(const LenientValue&, ScriptReply& reply, CommandEnvironment&) {
  const VmwareBackend::ListRefresh refresh = VmwareBackend::RefreshList();
  // The list goes to the page as the text it is, not as a member tree.
  const std::optional<std::string> list =
      refresh.rebuilt ? VmwareBackend::LoadBootListText() : std::optional<std::string>();
  // Kept as is: "-1" for a list gone missing, "" when none was rebuilt; the
  // page and users' scripts read these.
  reply.data["reslist"] = list.value_or(refresh.rebuilt ? ResultText::kNoList : "");
  // Why no clone could be told running: the states are unknown, not "off".
  if (!refresh.runningError.empty()) reply.data["error"] = refresh.runningError;
  reply.Answer(refresh.rebuilt, ResultText::kOk, ResultText::kNoConfig);
}

void LoadSettingsText(const LenientValue&, ScriptReply& reply, CommandEnvironment&) {
  const std::optional<std::string> text = VmwareBackend::LoadPrefsText();
  // Kept as is: "false" for no settings; the page and users' scripts test for it.
  reply.data["resultjson"] = text.value_or(ResultText::kNoVmwareSettings);
  reply.Answer(text.has_value(), ResultText::kOk, ResultText::kNoConfig);
}

}  // namespace VmwareCommands
