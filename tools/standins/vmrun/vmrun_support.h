#pragma once
// Pieces every vmrun command uses: its error form and finding a machine.

#include <string>
#include <vector>

#include "tools/standins/common/standin_runner.h"
#include "tools/standins/vmrun/vmx_machines.h"

namespace standins {

using VmrunParameters = std::vector<std::string>;  // the words after the command word

// vmrun reports "Error: <message>" on standard output, nothing on standard
// error, and exits with -1 (4294967295).
constexpr int kVmrunFailure = -1;
CommandResult VmrunFailure(const std::string& message);

// What STANDIN_FAULT=fail exits with (on standard error, unlike the tool's own errors).
constexpr int kVmrunFaultExitCode = 255;

// The machine whose .vmx is at `path`, remembered from now on if it is new;
// nothing when there is no such file.
VmxMachine* MachineOnDisk(VmrunState& state, const std::string& path);
CommandResult MissingMachine(const std::string& path);

}  // namespace standins
