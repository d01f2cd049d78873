/*
 * Runs vmrun's power commands and `list` over VmrunState. ChangePower finds the word in
 * kPowerCommands, checks the argument count and optional mode, finds the machine on disk and
 * applies the command's transition. A transition that gives nothing means the command does not
 * apply to the machine's current state. startedAs records the path spelling at power-on and is
 * cleared when the machine leaves the powered-on states; ListRunning prints it.
 */
#include "tools/standins/vmrun/vmrun_power.h"

#include <array>

#include "tools/standins/common/text_codec.h"

namespace standins {

namespace {

// One power command: the words it takes after the path (the first is what an
// absent word means) and where it takes a machine, if it can.
struct PowerCommand {
  std::string_view word;
  // The two accepted mode words; AcceptsMode never matches the empty entries, so any mode given to
  // pause or unpause fails.
  std::array<std::string_view, 2> modes;
  // Maps the current state to the next one, or to nothing when the command is refused.
  std::optional<PowerState> (*next)(PowerState from);
};

constexpr std::array<PowerCommand, 6> kPowerCommands = {{
    {"start",
     {"gui", "nogui"},
     [](PowerState from) -> std::optional<PowerState> {
       // start never fails: a machine that is already on keeps its state, so a paused machine
       // stays paused.
       return IsPoweredOn(from) ? from : PowerState::kRunning;  // already on: nothing to do
     }},
    {"stop",
     {"soft", "hard"},
     [](PowerState from) -> std::optional<PowerState> {
       // stop is refused only when the machine is already off.
       if (from == PowerState::kOff) return std::nullopt;
       return PowerState::kOff;  // a suspended machine is powered off, its saved state dropped
     }},
    {"reset",
     {"soft", "hard"},
     [](PowerState from) -> std::optional<PowerState> {
       if (!IsPoweredOn(from)) return std::nullopt;
       return PowerState::kRunning;
     }},
    {"suspend",
     {"soft", "hard"},
     [](PowerState from) -> std::optional<PowerState> {
       if (!IsPoweredOn(from)) return std::nullopt;
       return PowerState::kSuspended;
     }},
    {"pause",
     {"", ""},
     [](PowerState from) -> std::optional<PowerState> {
       if (!IsPoweredOn(from)) return std::nullopt;
       return PowerState::kPaused;
     }},
    {"unpause",
     {"", ""},
     [](PowerState from) -> std::optional<PowerState> {
       // Any powered-on state becomes running, so unpause on a running machine succeeds.
       if (!IsPoweredOn(from)) return std::nullopt;
       return PowerState::kRunning;
     }},
}};

bool AcceptsMode(const PowerCommand& command, const std::string& mode) {
  const std::string lower = AsciiLower(mode);
  // The mode is compared in lower case, so "HARD" is accepted for stop.
  return !lower.empty() && (lower == command.modes[0] || lower == command.modes[1]);
}

}  // namespace

std::optional<CommandResult> ChangePower(std::string_view word, const VmrunParameters& parameters,
                                         const VmrunSettings& settings, VmrunState& state) {
  const PowerCommand* command = nullptr;
  for (const PowerCommand& candidate : kPowerCommands) {
    // There is no break, but the words in the table are distinct, so at most one matches.
    if (candidate.word == word) command = &candidate;
  }
  if (!command) return std::nullopt;

  // Takes the path and at most one mode word.
  if (parameters.empty() || parameters.size() > 2) {
    return VmrunFailure("Invalid number of arguments for " + std::string(word));
  }
  if (parameters.size() == 2 && !AcceptsMode(*command, parameters[1])) {
    return VmrunFailure("Invalid argument: " + parameters[1]);
  }
  const std::string& path = parameters[0];
  VmxMachine* machine = MachineOnDisk(state, path);
  if (!machine) return MissingMachine(path);

  const std::optional<PowerState> next = command->next(machine->power);
  if (!next) return VmrunFailure("The virtual machine is not powered on: " + path);
  // startedAs is set only on a change from off to on, so `start` on a running machine keeps the
  // spelling it was started with.
  if (!IsPoweredOn(machine->power) && IsPoweredOn(*next)) {
    machine->startedAs = settings.startFromGui ? GuiSpelling(path) : path;
  }
  // Any next state that IsPoweredOn refuses clears the spelling, so the next power-on records it
  // again.
  if (!IsPoweredOn(*next)) machine->startedAs.clear();
  machine->power = *next;
  return CommandResult{};
}

// Counts and collects in one pass, then puts the header before the lines. A machine with no
// recorded spelling is listed under its stored path.
CommandResult ListRunning(const VmrunParameters& parameters, VmrunState& state) {
  if (!parameters.empty()) return VmrunFailure("Invalid number of arguments for list");
  std::string lines;
  unsigned running = 0;
  for (const VmxMachine& machine : state.machines) {
    if (!IsPoweredOn(machine.power)) continue;
    ++running;
    lines += (machine.startedAs.empty() ? machine.path : machine.startedAs) + "\r\n";
  }
  return CommandResult{0, "Total running VMs: " + std::to_string(running) + "\r\n" + lines, ""};
}

}  // namespace standins
