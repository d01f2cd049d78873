/*
 * Runs `snapshot <machine> take|delete`: Snapshot finds the machine in the context's state and
 * hands the remaining words to the subcommand. TakeSnapshot checks the options, applies the
 * version rule for --live, picks a name according to --uniquename and appends a snapshot with a
 * random UUID. DeleteSnapshot removes the snapshot FindSnapshot returns for the name. Both edit
 * machine.snapshots in place, so the change reaches the state that the caller saves. Failures copy
 * VBoxManage's error text and exit codes.
 */
#include "tools/standins/vboxmanage/vbox_snapshots.h"

#include <windows.h>

#include <cstdio>

#include "tools/standins/common/text_codec.h"
#include "tools/standins/common/uuid.h"

namespace standins {

namespace {

// --uniquename Number,Timestamp,Space,Force: Number or Timestamp adds a suffix
// when the name is taken (always, with Force); Space puts a blank before it.
// Without Number or Timestamp the name is kept as given.
struct UniqueNameFlags {
  bool number = false;
  bool timestamp = false;
  bool space = false;
  bool force = false;
};

// Any word other than the four fails the whole list, and the caller quotes the list. A repeated
// word only sets its flag again.
std::optional<UniqueNameFlags> ReadUniqueNameFlags(const std::string& text) {
  UniqueNameFlags flags;
  for (const std::string& flag : CommaListWords(text)) {
    if (flag == "number") {
      flags.number = true;
    } else if (flag == "timestamp") {
      flags.timestamp = true;
    } else if (flag == "space") {
      flags.space = true;
    } else if (flag == "force") {
      flags.force = true;
    } else {
      return std::nullopt;
    }
  }
  return flags;
}

// Gives UTC time with milliseconds and a trailing Z: 24 characters, which fit in the 32-byte
// buffer.
std::string TimestampSuffix() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  char text[32];
  snprintf(text, sizeof(text), "%04u-%02u-%02uT%02u:%02u:%02u.%03uZ", now.wYear, now.wMonth, now.wDay, now.wHour,
           now.wMinute, now.wSecond, now.wMilliseconds);
  return text;
}

std::string UniqueSnapshotName(const VboxMachine& machine, const std::string& name, const UniqueNameFlags& flags) {
  const bool taken = FindSnapshot(machine, name) != nullptr;
  // The name is kept when neither Number nor Timestamp is set, or when the name is free and Force
  // is not set.
  if (!(flags.number || flags.timestamp) || !(taken || flags.force)) return name;
  const std::string separator = flags.space ? " " : "";
  // Timestamp wins when both are set, and its result is not checked against existing names.
  if (flags.timestamp) return name + separator + TimestampSuffix();
  // Tries 1, 2, … until a name is free. With "number,space", if "A" and "A 1" exist, the result is
  // "A 2".
  for (unsigned suffix = 1;; ++suffix) {
    const std::string candidate = name + separator + std::to_string(suffix);
    if (!FindSnapshot(machine, candidate)) return candidate;
  }
}

constexpr char kTakeSnapshotCall[] =
    "\"TakeSnapshot(Bstr(pszSnapshotName).raw(), Bstr(pszDescription).raw(), fPause, bstrSnapshotId.asOutParam(), "
    "progress.asOutParam())\" at line 717 of file VBoxManageSnapshot.cpp";

CommandResult TakeSnapshot(VboxMachine& machine, VboxWords words, const VboxContext& context) {
  static constexpr KnownOption kOptions[] = {
      {"--description", true}, {"--live", false}, {"--pause", false}, {"--uniquename", true}};
  const ParsedOptions options = ParseOptions(words, kOptions);
  if (!options.error.empty()) return VboxFailure(options.error, kVboxSyntaxError);
  if (options.positional.size() != 1) return VboxFailure("snapshot take needs one snapshot name", kVboxSyntaxError);
  // Starts as default flags, so an absent --uniquename keeps the name. Only a given but unreadable
  // value empties `flags`, so Last() in the message below always has a value.
  std::optional<UniqueNameFlags> flags = UniqueNameFlags{};
  if (const std::optional<std::string> given = options.Last("--uniquename")) flags = ReadUniqueNameFlags(*given);
  if (!flags)
    return VboxFailure("Invalid unique name description '" + *options.Last("--uniquename") + "'", kVboxSyntaxError);

  // Applies only from 7.0 on; older versions go on and snapshot the stopped machine.
  if (options.Has("--live") && !IsPoweredOn(machine.power) && context.settings.RefusesLiveSnapshotWhenStopped()) {
    return VboxApiFailure("Cannot take a live snapshot of a virtual machine unless it is running.",
                          {kInvalidVmState, "SessionMachine", "IMachine", kTakeSnapshotCall});
  }

  // The name is chosen before push_back, so the new snapshot is not seen as taking its own name. A
  // missing description becomes empty.
  VboxSnapshot snapshot{NewRandomUuid(), UniqueSnapshotName(machine, options.positional[0], *flags),
                        options.Last("--description").value_or("")};
  machine.snapshots.push_back(snapshot);
  // The UUID goes to standard output and the progress to standard error.
  return CommandResult{0, "Snapshot taken. UUID: " + snapshot.uuid + "\r\n", ProgressLine()};
}

CommandResult DeleteSnapshot(VboxMachine& machine, VboxWords words) {
  const ParsedOptions options = ParseOptions(words, {});
  if (!options.error.empty()) return VboxFailure(options.error, kVboxSyntaxError);
  if (options.positional.size() != 1) return VboxFailure("snapshot delete needs one snapshot name", kVboxSyntaxError);
  const VboxSnapshot* snapshot = FindSnapshot(machine, options.positional[0]);
  if (!snapshot) {
    return VboxApiFailure("Could not find a snapshot named '" + options.positional[0] + "'",
                          {kObjectNotFound, "MachineWrap", "IMachine",
                           "\"FindSnapshot(Bstr(a->argv[2]).raw(), pSnapshot.asOutParam())\" at line 781 of file "
                           "VBoxManageSnapshot.cpp"});
  }
  // Turns the found pointer into an iterator by its offset from the vector's data; nothing has
  // changed the vector since the lookup.
  machine.snapshots.erase(machine.snapshots.begin() + (snapshot - machine.snapshots.data()));
  return CommandResult{0, "", ProgressLine()};
}

}  // namespace

CommandResult Snapshot(VboxWords words, VboxContext& context) {
  // At least the machine and the subcommand are needed.
  if (words.size() < 2) return VboxFailure("snapshot needs a machine and a subcommand", kVboxSyntaxError);
  VboxMachine* machine = FindVboxMachine(context.state, words[0]);
  if (!machine) {
    return MachineNotFound(words[0],
                           "\"FindMachine(Bstr(a->argv[0]).raw(), pMachine.asOutParam())\" at line 559 of file "
                           "VBoxManageSnapshot.cpp");
  }
  // Subcommands ignore case, but the error quotes the word as typed.
  const std::string subcommand = AsciiLower(words[1]);
  if (subcommand == "take") return TakeSnapshot(*machine, words.subspan(2), context);
  if (subcommand == "delete") return DeleteSnapshot(*machine, words.subspan(2));
  return VboxFailure("Invalid parameter '" + words[1] + "'", kVboxSyntaxError);
}

}  // namespace standins
