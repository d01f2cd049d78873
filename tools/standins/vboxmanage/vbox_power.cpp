/*
 * Carries out startvm and controlvm against the stored machines. Both find the machine by UUID or
 * name, check its lock or power, and then move it through SetPower, which stamps the time of the
 * change. controlvm maps its action word through kControlActions to the next power. A poweroff can
 * also set lockedUntilMs, which stays in the state for later commands.
 */
#include "tools/standins/vboxmanage/vbox_power.h"

#include <array>
#include <string_view>

#include "tools/standins/common/text_codec.h"

namespace standins {

namespace {

// Each controlvm action acts on a machine that is powered on; a repeated
// pause or resume changes nothing and is no error.
struct ControlAction {
  std::string_view word;
  VboxPower next;
};

// Actions are looked up by their lower-cased word, so 'PowerOff' matches; a word outside these
// five is a syntax error.
constexpr std::array<ControlAction, 5> kControlActions = {{
    {"poweroff", VboxPower::kPoweredOff},
    {"pause", VboxPower::kPaused},
    {"resume", VboxPower::kRunning},
    {"reset", VboxPower::kRunning},
    {"savestate", VboxPower::kSaved},
}};

}  // namespace

CommandResult StartVm(VboxWords words, VboxContext& context) {
  static constexpr KnownOption kOptions[] = {{"--type", true}};
  const ParsedOptions options = ParseOptions(words, kOptions);
  if (!options.error.empty()) return VboxFailure(options.error, kVboxSyntaxError);
  if (options.positional.size() != 1) return VboxFailure("startvm needs exactly one machine", kVboxSyntaxError);
  // The session type is checked but not stored: every accepted type starts the machine the same
  // way.
  const std::string type = AsciiLower(options.Last("--type").value_or("gui"));
  if (type != "gui" && type != "headless" && type != "sdl" && type != "separate") {
    return VboxFailure("Invalid session type '" + type + "'", kVboxSyntaxError);
  }

  const std::string& typed = options.positional[0];
  VboxMachine* machine = FindVboxMachine(context.state, typed);
  if (!machine) {
    return MachineNotFound(typed, "\"FindMachine(Bstr(VMName).raw(), machine.asOutParam())\" at line 1172 of file VBoxManageMisc.cpp");
  }
  if (IsLocked(*machine, context)) {
    return VboxApiFailure(
        "The machine '" + machine->name + "' is already locked by a session (or being locked or unlocked)",
        {kInvalidObjectState, "MachineWrap", "IMachine",
         "\"LaunchVMProcess(a->session, sessionType.raw(), ComSafeArrayAsInParam(aBstrEnv), progress.asOutParam())\" "
         "at line 881 of file VBoxManageMisc.cpp"});
  }
  SetPower(*machine, VboxPower::kRunning);
  // The machine as it was typed, UUID or name.
  return CommandResult{
      0, "Waiting for VM \"" + typed + "\" to power on...\r\nVM \"" + typed + "\" has been successfully started.\r\n",
      ""};
}

CommandResult ControlVm(VboxWords words, VboxContext& context) {
  // Exactly two words and no options, as in 'controlvm <vm> pause'.
  if (words.size() != 2) return VboxFailure("controlvm needs a machine and an action", kVboxSyntaxError);
  const std::string action = AsciiLower(words[1]);
  const ControlAction* known = nullptr;
  for (const ControlAction& candidate : kControlActions) {
    if (candidate.word == action) known = &candidate;
  }
  if (!known) return VboxFailure("Invalid parameter '" + words[1] + "'", kVboxSyntaxError);

  VboxMachine* machine = FindVboxMachine(context.state, words[0]);
  if (!machine) {
    return MachineNotFound(words[0],
                           "\"FindMachine(Bstr(a->argv[0]).raw(), machine.asOutParam())\" at line 383 of file "
                           "VBoxManageControlVM.cpp");
  }
  // VBoxManage finds no console to talk to and says so itself: no API error.
  if (!IsPoweredOn(machine->power)) return VboxFailure("Machine '" + words[0] + "' is not currently running");
  // A repeated pause or resume keeps the old time stamp, while reset always stamps anew; poweroff
  // and savestate always change a running or paused machine, so they always stamp.
  if (machine->power != known->next || action == "reset") SetPower(*machine, known->next);
  // The lock runs lockAfterPowerOffMs past the command's nowMs: 1500 at nowMs 1000000 gives
  // lockedUntilMs 1001500. A setting of zero leaves any earlier value in place.
  if (action == "poweroff" && context.settings.lockAfterPowerOffMs > 0) {
    machine->lockedUntilMs = context.nowMs + context.settings.lockAfterPowerOffMs;
  }
  // Powering off and saving run as API progress objects; the rest answer at once.
  const bool withProgress = action == "poweroff" || action == "savestate";
  return CommandResult{0, "", withProgress ? ProgressLine() : ""};
}

}  // namespace standins
