/*
 * Answers the showvminfo and list commands from the loaded machine state without changing it. Both
 * parse their words, reject bad syntax with kVboxSyntaxError, and build their text through
 * MachineInfoText, so list -l prints for each machine exactly what showvminfo prints for it.
 */
#include "tools/standins/vboxmanage/vbox_info.h"

#include <algorithm>
#include <vector>

#include "tools/standins/common/text_codec.h"
#include "tools/standins/vboxmanage/vbox_machine_info.h"

namespace standins {

CommandResult ShowVmInfo(VboxWords words, VboxContext& context) {
  static constexpr KnownOption kOptions[] = {{"--details", false}};
  // --details is accepted, but nothing below reads it, so the text is the same with or without it.
  const ParsedOptions options = ParseOptions(words, kOptions);
  if (!options.error.empty()) return VboxFailure(options.error, kVboxSyntaxError);
  if (options.positional.size() != 1) return VboxFailure("showvminfo needs exactly one machine", kVboxSyntaxError);
  const VboxMachine* machine = FindVboxMachine(context.state, options.positional[0]);
  if (!machine) {
    // The quoted call text is passed along to MachineNotFound with the name as typed, not the
    // looked-up machine.
    return MachineNotFound(options.positional[0],
                           "\"FindMachine(Bstr(VMNameOrUuid).raw(), machine.asOutParam())\" at line 2889 of file "
                           "VBoxManageInfo.cpp");
  }
  return CommandResult{0, MachineInfoText(*machine, context.settings), ""};
}

CommandResult ListVms(VboxWords words, VboxContext& context) {
  bool longForm = false;
  bool sorted = false;
  std::vector<std::string> kinds;
  // Options may come anywhere among the words, and every word not starting with '-' counts as a
  // kind, including an empty word, so 'list vms extra' fails the one-kind check below.
  for (const std::string& word : words) {
    if (word == "-l" || word == "--long") {
      longForm = true;
    } else if (word == "-s" || word == "--sorted") {
      sorted = true;
    } else if (!word.empty() && word[0] == '-') {
      return VboxFailure("Unknown option: " + word, kVboxSyntaxError);
    } else {
      kinds.push_back(word);
    }
  }
  if (kinds.size() != 1) return VboxFailure("list needs one kind: vms or runningvms", kVboxSyntaxError);
  // The kind is matched without regard to case, but the error echoes it as typed: 'VMs' is
  // accepted, while 'Foo' is reported as 'Foo'.
  const std::string kind = AsciiLower(kinds[0]);
  if (kind != "vms" && kind != "runningvms") return VboxFailure("Invalid parameter '" + kinds[0] + "'", kVboxSyntaxError);

  std::vector<const VboxMachine*> machines;
  for (const VboxMachine& machine : context.state.machines) {
    // runningvms keeps only running or paused machines; saved and powered-off ones are skipped.
    if (kind == "runningvms" && !IsPoweredOn(machine.power)) continue;
    machines.push_back(&machine);
  }
  if (sorted) {
    // Stable sort on the bytes of the UTF-8 names: equal names keep their registration order, and
    // 'Zeta' comes before 'alpha' because uppercase letters have lower byte values.
    std::stable_sort(machines.begin(), machines.end(),
                     [](const VboxMachine* a, const VboxMachine* b) { return a->name < b->name; });
  }
  std::string text;
  for (const VboxMachine* machine : machines) {
    // The long form is showvminfo's description of each machine, a blank line after each.
    if (longForm) {
      text += MachineInfoText(*machine, context.settings) + "\r\n";
    } else {
      text += "\"" + machine->name + "\" {" + machine->uuid + "}\r\n";
    }
  }
  return CommandResult{0, text, ""};
}

}  // namespace standins
