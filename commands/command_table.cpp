#include "commands/command_table.h"

#include "commands/shell_commands.h"
#include "commands/vbox_commands.h"
#include "commands/vmware_commands.h"
#include "commands/window_commands.h"

namespace {

constexpr CommandThread kWindow = CommandThread::kWindow;
constexpr CommandThread kWorker = CommandThread::kWorker;

// In the page's order of comparison (names are distinct, so the order never
// changes the outcome).
const CommandRow kCommands[] = {
    // The window
    {"show", WindowCommands::Show, kWindow},
    {"minimize", WindowCommands::Minimize, kWindow},
    {"close", WindowCommands::Close, kWindow},
    {"move_begin", WindowCommands::BeginDrag, kWindow},
    {"move_end", WindowCommands::EndDrag, kWindow},
    {"desktop_size", WindowCommands::DesktopSize, kWindow},
    // VMware Workstation
    {"Vm_Clone_Settings", VmwareCommands::SaveSettings, kWorker},
    // Kept as is: so spelled; the page and users' scripts send it.
    {"Vm_shoose_dir", ShellCommands::ChooseVmrunFolder, kWindow},
    {"Vm_Start_Cloning", VmwareCommands::CloneMachines, kWorker},
    {"Vm_PowerON", VmwareCommands::StartMachines, kWorker},
    {"Vm_Reboot", VmwareCommands::ResetMachines, kWorker},
    {"Vm_Pause", VmwareCommands::SuspendMachines, kWorker},
    {"Vm_UnPause", VmwareCommands::UnpauseMachines, kWorker},
    {"Vm_Shutdown", VmwareCommands::StopMachines, kWorker},
    {"Vm_Delete", VmwareCommands::DeleteMachines, kWorker},
    {"FileDialog", ShellCommands::ChooseMasterFile, kWindow},
    // Kept as is: so spelled; the page and users' scripts send it.
    {"Vm_shoose", ShellCommands::ChooseStorageFolder, kWindow},
    {"resultjson", VmwareCommands::LoadSettingsText, kWorker},
    {"getlists", VmwareCommands::RefreshCloneList, kWorker},
    {"openUrl", ShellCommands::OpenUrl, kWindow},
    // VirtualBox
    {"VboxPreferences", VboxCommands::SaveSettings, kWorker},
    {"ResultVBoxPrefs", VboxCommands::LoadSettingsText, kWorker},
    {"getStatusVBoxlist", VboxCommands::RefreshStates, kWorker},
    // Kept as is: so spelled; the page and users' scripts send it.
    {"resultseLectlist", VboxCommands::ListSelectable, kWorker},
    {"cloneVBox", VboxCommands::CloneMaster, kWorker},
    {"startVBox", VboxCommands::Start, kWorker},
    {"offVBox", VboxCommands::PowerOff, kWorker},
    // Kept as is: so spelled (it resets); the page and users' scripts send it.
    {"restVBox", VboxCommands::Reset, kWorker},
    {"delVBox", VboxCommands::Delete, kWorker},
    // Kept as is: "unpauseVBox" pauses and "repauseVBox" resumes; the page and
    // users' scripts send them for exactly that.
    {"unpauseVBox", VboxCommands::Pause, kWorker},
    {"repauseVBox", VboxCommands::Resume, kWorker},
    // Kept as is: so spelled; the page and users' scripts send it.
    {"vbox_shoose_dir", ShellCommands::ChooseVBoxManageFolder, kWindow},
    // Both
    {"getversions", ShellCommands::GetVersion, kWindow},
    {"cancel", ShellCommands::CancelCommand, kWindow},
};

}  // namespace

std::span<const CommandRow> CommandTable() { return kCommands; }

const CommandRow* FindCommand(const std::string& func) {
  for (const CommandRow& row : kCommands) {
    if (func == row.name) return &row;
  }
  return nullptr;
}
