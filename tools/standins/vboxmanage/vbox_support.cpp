/*
 * Builds VBoxManage's failure output: each message carries the "VBoxManage.exe: error: " prefix on
 * standard error, and standard output stays empty. MachineNotFound picks UUID or name wording, and
 * IsLocked compares the run's clock with the machine's lock deadline.
 */
#include "tools/standins/vboxmanage/vbox_support.h"

#include "tools/standins/common/uuid.h"

namespace standins {

namespace {

constexpr char kPrefix[] = "VBoxManage.exe: error: ";

}  // namespace

CommandResult VboxFailure(const std::string& message, int exitCode) {
  return CommandResult{exitCode, "", kPrefix + message + "\r\n"};
}

CommandResult VboxApiFailure(const std::string& message, const VboxApiCall& call) {
  std::string text = kPrefix + message + "\r\n";
  text += std::string(kPrefix) + "Details: code " + call.code.name + " (" + call.code.hex + "), component " +
          call.component + ", interface " + call.interfaceName + ", callee IUnknown\r\n";
  text += std::string(kPrefix) + "Context: " + call.context + "\r\n";
  return CommandResult{kVboxFailure, "", text};
}

CommandResult MachineNotFound(const std::string& uuidOrName, const char* context) {
  const VboxApiCall call{kObjectNotFound, "VirtualBoxWrap", "IVirtualBox", context};
  const std::string uuid = CanonicalUuid(uuidOrName);
  // A non-empty canonical form means the word reads as a UUID, which is shown in braces; otherwise
  // the name is quoted.
  if (!uuid.empty()) return VboxApiFailure("Could not find a registered machine with UUID {" + uuid + "}", call);
  return VboxApiFailure("Could not find a registered machine named '" + uuidOrName + "'", call);
}

std::string ProgressLine() { return "0%...10%...20%...30%...40%...50%...60%...70%...80%...90%...100%\r\n"; }

bool IsLocked(const VboxMachine& machine, const VboxContext& context) {
  // A stopped machine with lockedUntilMs 0 is never locked, because nowMs is unsigned and never
  // below 0.
  return IsPoweredOn(machine.power) || context.nowMs < machine.lockedUntilMs;
}

}  // namespace standins
