#pragma once
// Pieces every VBoxManage command uses: its error forms and machine lookup.

#include <span>
#include <string>

#include "tools/standins/common/standin_runner.h"
#include "tools/standins/vboxmanage/vbox_machines.h"
#include "tools/standins/vboxmanage/vbox_options.h"
#include "tools/standins/vboxmanage/vbox_settings.h"

namespace standins {

// The words after the command word.
using VboxWords = std::span<const std::string>;

// Where the command works: the state, the version played, the stand-in's own
// machine folder for machines created without a base folder, and the time of
// the run (milliseconds since 1970, UTC).
struct VboxContext {
  VboxState& state;
  const VboxSettings& settings;
  std::string defaultMachineFolder;
  std::uint64_t nowMs = 0;
};

// Exit codes of the real tool: 1 for a failed operation, 2 for bad syntax.
constexpr int kVboxFailure = 1;
constexpr int kVboxSyntaxError = 2;

// "VBoxManage.exe: error: <message>" on standard error: what VBoxManage says
// about a failure it finds itself, and about bad syntax.
CommandResult VboxFailure(const std::string& message, int exitCode = kVboxFailure);

// A result code of VirtualBox's API; the hex code is the same in every language.
struct VboxResultCode {
  const char* name;
  const char* hex;
};
inline constexpr VboxResultCode kObjectNotFound{"VBOX_E_OBJECT_NOT_FOUND", "0x80bb0001"};
inline constexpr VboxResultCode kInvalidVmState{"VBOX_E_INVALID_VM_STATE", "0x80bb0002"};
inline constexpr VboxResultCode kFileError{"VBOX_E_FILE_ERROR", "0x80bb0004"};
inline constexpr VboxResultCode kInvalidObjectState{"VBOX_E_INVALID_OBJECT_STATE", "0x80bb0007"};

// A failed API call: which call failed, where, and with what.
struct VboxApiCall {
  VboxResultCode code;
  const char* component;      // "SessionMachine"
  const char* interfaceName;  // "IMachine"
  const char* context;        // "<the call>" at line <n> of file <source file>
};

// The three lines VBoxManage prints for a failed API call, exit code 1:
//   VBoxManage.exe: error: <message>
//   VBoxManage.exe: error: Details: code <NAME> (<hex>), component <C>, interface <I>, callee IUnknown
//   VBoxManage.exe: error: Context: <context>
CommandResult VboxApiFailure(const std::string& message, const VboxApiCall& call);

// The real tool's failure for a machine that is not registered; `context` is
// the command's FindMachine call ("FindMachine(...)" at line <n> of file <f>).
CommandResult MachineNotFound(const std::string& uuidOrName, const char* context);

// "0%...10%...20%...30%...40%...50%...60%...70%...80%...90%...100%" and a
// line end: the progress that VBoxManage writes to standard error.
std::string ProgressLine();

// The machine cannot be started or unregistered: a VM process holds it, or
// has only just let go of it after a poweroff.
bool IsLocked(const VboxMachine& machine, const VboxContext& context);

}  // namespace standins
