/*
 * Parses vmrun's command line and dispatches it. Leading flags are skipped in pairs, -T chooses ws
 * or player, and the first word after them is the command, compared in lower case. The words in
 * kCommands go to their handlers. Any other word is offered to ChangePower and is unrecognized
 * only if ChangePower declines it. The host type is checked here, so the handlers never see -T.
 */
#include "tools/standins/vmrun/vmrun_dispatch.h"

#include <array>
#include <string_view>

#include "tools/standins/common/text_codec.h"
#include "tools/standins/vmrun/vmrun_power.h"
#include "tools/standins/vmrun/vmrun_snapshots.h"

namespace standins {

namespace {

// The flags before the command word; each takes one value.
constexpr std::array<std::string_view, 8> kFlags = {"-T", "-h", "-P", "-u", "-p", "-vp", "-gu", "-gp"};

struct VmrunCommand {
  std::string_view word;  // lower case: vmrun's command words ignore case
  CommandResult (*run)(const VmrunParameters& parameters, VmrunState& state);
};

constexpr std::array<VmrunCommand, 4> kCommands = {{
    {"list", ListRunning},
    {"snapshot", TakeSnapshot},
    {"deletesnapshot", DeleteSnapshot},
    {"clone", CloneMachine},
}};

// The match is exact and case-sensitive, so "-t" is not a flag and becomes the command word.
bool IsFlag(const std::string& word) {
  for (std::string_view flag : kFlags) {
    if (word == flag) return true;
  }
  return false;
}

// With Workstation Player alone there is no Workstation service to connect to.
CommandResult WorkstationNotInstalled() {
  CommandResult result = VmrunFailure("Service type VIX_SERVICEPROVIDER_VMWARE_WORKSTATION was specified, but not installed");
  // The connect line is put ahead of whatever VmrunFailure placed in `out`.
  result.out = "Unable to connect to host.\r\n" + result.out;
  return result;
}

}  // namespace

CommandResult RunVmrunCommand(const std::vector<std::string>& arguments, const VmrunSettings& settings,
                              VmrunState& state) {
  size_t at = 0;
  std::string hostType;
  // Each flag takes the next word as its value, and a flag at the end fails. Only the value of -T
  // is checked, and a later -T replaces an earlier one. With "-T ws -gu x start a.vmx", `at` goes
  // 0, 2, 4 and lands on "start".
  while (at < arguments.size() && IsFlag(arguments[at])) {
    if (at + 1 >= arguments.size()) return VmrunFailure("Missing value for " + arguments[at]);
    if (arguments[at] == "-T") {
      hostType = AsciiLower(arguments[at + 1]);
      if (hostType != "ws" && hostType != "player") return VmrunFailure("Unrecognized host type: " + arguments[at + 1]);
    }
    at += 2;
  }
  // This check comes before the missing-command check, so "-T ws" alone on a Player-only host
  // reports the missing service.
  if (hostType == "ws" && settings.playerOnly) return WorkstationNotInstalled();
  if (at >= arguments.size()) return VmrunFailure("No command given");

  const std::string word = AsciiLower(arguments[at]);
  // The parameters are every word after the command word.
  const VmrunParameters parameters(arguments.begin() + static_cast<std::ptrdiff_t>(at) + 1, arguments.end());
  // Player has no snapshots and no cloning.
  if (hostType == "player" && (word == "snapshot" || word == "deletesnapshot" || word == "clone")) {
    return VmrunFailure("The operation is not supported");
  }
  for (const VmrunCommand& command : kCommands) {
    if (command.word == word) return command.run(parameters, state);
  }
  // ChangePower gives nothing for words that are not its own.
  if (std::optional<CommandResult> result = ChangePower(word, parameters, settings, state)) return *result;
  return VmrunFailure("Unrecognized command: " + arguments[at]);
}

}  // namespace standins
