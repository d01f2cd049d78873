#pragma once
// Everything Tarnwick says to VMware Workstation's vmrun.exe, and the names it
// relies on in Workstation's files.

namespace VmrunWords {

inline constexpr char kToolFileName[] = "vmrun.exe";

// Cloning: a snapshot of the master under a fixed name, clones made from it.
// Kept as is: the name "888"; a snapshot left on a master by an earlier run is
// found and removed by it.
inline constexpr char kSnapshotName[] = "888";
inline constexpr char kTakeSnapshot[] = "-T ws snapshot";
inline constexpr char kDeleteSnapshot[] = "-T ws deleteSnapshot";
inline constexpr char kClone[] = "-T ws clone";
inline constexpr char kFromSnapshot[] = "-snapshot=888";
inline constexpr char kCloneNameOption[] = "-cloneName=";
inline constexpr char kMachineExtension[] = ".vmx";

// Power operations: each is followed by the machine's .vmx path.
inline constexpr char kStart[] = "-T ws start";
inline constexpr char kSuspend[] = "-T ws suspend";
inline constexpr char kUnpause[] = "-T ws unpause";
inline constexpr char kReset[] = "-T ws reset";
inline constexpr char kStop[] = "-T ws stop";
inline constexpr char kInWindow[] = "gui";  // start: show the machine in Workstation's window
inline constexpr char kSoft[] = "soft";     // reset, stop: through the guest
inline constexpr char kHard[] = "hard";     // reset, stop: at once, like the power switch

// Prints the .vmx path of every running machine, one a line.
inline constexpr char kListRunning[] = "list";

// Workstation's inventory of the machines its window shows:
// kInventoryUsersFolder, the Windows user name, kInventoryInUserFolder.
inline constexpr char kInventoryUsersFolder[] = "C:\\Users\\";
inline constexpr char kInventoryInUserFolder[] = "\\AppData\\Roaming\\VMware\\inventory.vmls";
inline constexpr char kInventoryBackupExtension[] = ".bak";
// Its lines are `key = "value"`; a machine's entry is the keys
// vmlist<N>.config (its .vmx path) and vmlist<N>.State among others. A `"`
// inside a value is written |22 (any byte as | and two hex digits).
inline constexpr char kInventoryEntryPrefix[] = "vmlist";
inline constexpr char kInventoryConfigKey[] = "config";
inline constexpr char kInventoryStateKey[] = "State";
inline constexpr char kInventoryPaused[] = "paused";
inline constexpr char kInventoryNormal[] = "normal";
// The file's first line, `.encoding = "UTF-8"`, names the encoding of its values.
inline constexpr char kInventoryEncodingKey[] = ".encoding";

// vmrun list: this line first, then the .vmx path of every running machine.
inline constexpr char kRunningListHeader[] = "Total running VMs:";

// Workstation's window program, ended and started again through the command
// interpreter when every clone is deleted.
inline constexpr char kEndWorkstation[] = "taskkill /f /t /im vmware.exe";
inline constexpr char kStartWorkstationMinimised[] = "start /min vmware.exe";

}  // namespace VmrunWords
