/*
 * Runs vmrun snapshot, deleteSnapshot and clone on machines found through MachineOnDisk. A
 * machine's snapshots are a list of names. Taking a snapshot refuses a duplicate name, but delete
 * and clone still require that the name picks exactly one entry. A clone writes a small `key =
 * "value"` settings file at the destination and joins the state only after that write succeeds.
 */
#include "tools/standins/vmrun/vmrun_snapshots.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "tools/standins/common/files.h"
#include "tools/standins/common/text_codec.h"

namespace standins {

namespace {

// Snapshot names need not be unique in Workstation, but a name that stands
// for two snapshots cannot be used to pick one.
std::optional<CommandResult> RequireOneSnapshotNamed(const VmxMachine& machine, const std::string& name) {
  // The match is exact and case-sensitive.
  const auto count = std::count(machine.snapshots.begin(), machine.snapshots.end(), name);
  if (count == 0) return VmrunFailure("The snapshot \"" + name + "\" does not exist");
  if (count > 1) return VmrunFailure("The name \"" + name + "\" does not uniquely identify one snapshot");
  return std::nullopt;
}

struct CloneOptions {
  std::optional<std::string> snapshot;
  std::optional<std::string> cloneName;
  // Later unknown words are not recorded; only the first is reported.
  std::string unknown;  // the first word that is not an option, if any
};

std::optional<std::string> OptionValue(const std::string& word, std::string_view option) {
  // The prefix is compared ignoring case and includes the "=", so "-SNAPSHOT=base" gives "base",
  // "-snapshot" alone does not match, and "-snapshot=" gives an empty value.
  if (AsciiLower(word.substr(0, option.size())) != AsciiLower(option)) return std::nullopt;
  return word.substr(option.size());
}

CloneOptions ReadCloneOptions(const VmrunParameters& parameters, size_t first) {
  CloneOptions options;
  // A repeated option keeps its last value.
  for (size_t i = first; i < parameters.size(); ++i) {
    if (auto value = OptionValue(parameters[i], "-snapshot=")) {
      options.snapshot = *value;
    } else if (auto name = OptionValue(parameters[i], "-cloneName=")) {
      options.cloneName = *name;
    } else if (options.unknown.empty()) {
      options.unknown = parameters[i];
    }
  }
  return options;
}

std::string CloneSettings(const std::string& displayName, const std::string& master, const std::string& snapshot,
                          const std::string& cloneType) {
  const std::pair<const char*, std::string> settings[] = {
      {".encoding", "UTF-8"},         {"config.version", "8"},        {"displayName", displayName},
      {"standin.clonedFrom", master}, {"standin.snapshot", snapshot}, {"standin.cloneType", cloneType},
  };
  std::string text;
  // Each pair becomes one `key = "value"` line ending in CRLF, in the order of the table.
  for (const auto& [key, value] : settings) text += std::string(key) + " = \"" + value + "\"\r\n";
  return text;
}

}  // namespace

CommandResult TakeSnapshot(const VmrunParameters& parameters, VmrunState& state) {
  if (parameters.size() != 2) return VmrunFailure("Invalid number of arguments for snapshot");
  VmxMachine* machine = MachineOnDisk(state, parameters[0]);
  if (!machine) return MissingMachine(parameters[0]);
  // Refuses a name already present even though the list may already hold repeats from elsewhere.
  if (std::find(machine->snapshots.begin(), machine->snapshots.end(), parameters[1]) != machine->snapshots.end()) {
    return VmrunFailure("A snapshot with the name already exists");
  }
  machine->snapshots.push_back(parameters[1]);
  return {};
}

CommandResult DeleteSnapshot(const VmrunParameters& parameters, VmrunState& state) {
  if (parameters.size() < 2 || parameters.size() > 3)
    return VmrunFailure("Invalid number of arguments for deleteSnapshot");
  VmxMachine* machine = MachineOnDisk(state, parameters[0]);
  if (!machine) return MissingMachine(parameters[0]);
  if (auto failure = RequireOneSnapshotNamed(*machine, parameters[1])) return *failure;
  // RequireOneSnapshotNamed has confirmed the name is present, so `find` cannot return end here.
  machine->snapshots.erase(std::find(machine->snapshots.begin(), machine->snapshots.end(), parameters[1]));
  return {};
}

CommandResult CloneMachine(const VmrunParameters& parameters, VmrunState& state) {
  // The source, destination and clone type are required; any further words are read as options.
  if (parameters.size() < 3) return VmrunFailure("Invalid number of arguments for clone");
  const std::string& source = parameters[0];
  const std::string& destination = parameters[1];
  const std::string cloneType = AsciiLower(parameters[2]);
  if (cloneType != "linked" && cloneType != "full") return VmrunFailure("Invalid clone type: " + parameters[2]);
  const CloneOptions options = ReadCloneOptions(parameters, 3);
  if (!options.unknown.empty()) return VmrunFailure("Invalid argument: " + options.unknown);

  VmxMachine* master = MachineOnDisk(state, source);
  if (!master) return MissingMachine(source);
  // A full clone may omit the snapshot; a linked clone must name one, and a named snapshot must
  // identify exactly one.
  if (options.snapshot) {
    if (auto failure = RequireOneSnapshotNamed(*master, *options.snapshot)) return *failure;
  } else if (cloneType == "linked") {
    return VmrunFailure("A linked clone needs a snapshot: -snapshot=<name>");
  }
  // Refused before anything is created, whether the destination is a file or a folder.
  if (FileExists(destination) || FolderExists(destination)) {
    return VmrunFailure("The destination virtual machine already exists: " + destination);
  }

  VmxMachine clone;
  clone.path = destination;
  // Without -cloneName=, "Web" gives "Clone of Web".
  clone.displayName = options.cloneName.value_or("Clone of " + master->displayName);
  clone.isClone = true;
  const std::string settings = CloneSettings(clone.displayName, source, options.snapshot.value_or(""), cloneType);
  // The parent folders are created first. On failure the clone is not added, so the state stays as
  // it was.
  if (!CreateFolderTree(ParentFolder(destination)) || !CreateNewFile(destination, settings)) {
    return VmrunFailure("Cannot create the clone " + destination);
  }
  state.machines.push_back(std::move(clone));
  return {};
}

}  // namespace standins
