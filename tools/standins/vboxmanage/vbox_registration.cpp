/*
 * Handles createvm, clonevm and unregistervm, the commands that add machines to the state or
 * remove them and that write or delete settings files. CreateVm and CloneVm both go through
 * WriteMachine. WriteMachine picks a fresh UUID, writes a minimal XML settings file into
 * <base>\<name>, and appends the machine to the state only when --register was given. UnregisterVm
 * removes the machine from the state first, then with --delete removes its settings files and its
 * folder if that folder is left empty.
 */
#include "tools/standins/vboxmanage/vbox_registration.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "tools/standins/common/files.h"
#include "tools/standins/common/text_codec.h"
#include "tools/standins/common/uuid.h"

namespace standins {

namespace {

// Escapes the characters that would end or break a double-quoted XML attribute; apostrophes are
// left as they are, since every value is placed in double quotes.
std::string XmlAttribute(std::string_view value) {
  std::string escaped;
  for (char c : value) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

// The UUID is written inside braces, and the name and type are escaped, so the name 'A&B' becomes
// name="A&amp;B".
std::string SettingsText(const std::string& uuid, const std::string& name, const std::string& osType) {
  return "<?xml version=\"1.0\"?>\r\n"
         "<VirtualBox xmlns=\"http://www.virtualbox.org/\" version=\"1.19-windows\">\r\n"
         "  <Machine uuid=\"{" +
         uuid + "}\" name=\"" + XmlAttribute(name) + "\" OSType=\"" + XmlAttribute(osType) +
         "\" snapshotFolder=\"Snapshots\"/>\r\n"
         "</VirtualBox>\r\n";
}

// <base folder>\<name>\<name>.vbox, written new; registers it when asked.
// Returns the failure, if any.
std::optional<CommandResult> WriteMachine(VboxContext& context, const std::string& baseFolder, const std::string& name,
                                          const std::string& osType, bool registerIt, VboxMachine& made) {
  const std::string folder = JoinPath(baseFolder, name);
  made.uuid = NewRandomUuid();
  // A clone that keeps hardware UUIDs arrives with hardwareUuid already set to its master's;
  // otherwise the hardware UUID equals the new UUID.
  if (made.hardwareUuid.empty()) made.hardwareUuid = made.uuid;
  made.name = name;
  made.osType = osType;
  made.settingsFile = JoinPath(folder, name + ".vbox");
  const VboxApiCall createCall{kFileError, "VirtualBoxWrap", "IVirtualBox",
                               "\"CreateMachine(bstrSettingsFile.raw(), Bstr(name).raw(), "
                               "ComSafeArrayAsInParam(groups), NULL, Bstr(createFlags).raw(), "
                               "newMachine.asOutParam())\" at line 354 of file VBoxManageMisc.cpp"};
  // An existing file is refused before anything is created, so a second createvm with the same
  // name and folder fails even when the first machine was never registered.
  if (FileExists(made.settingsFile)) {
    return VboxApiFailure("Machine settings file '" + made.settingsFile + "' already exists", createCall);
  }
  // A failure to make the folder and a failure to write the file give one message, with the same
  // call and error code.
  if (!CreateFolderTree(folder) || !CreateNewFile(made.settingsFile, SettingsText(made.uuid, name, osType))) {
    return VboxApiFailure("Could not create the machine settings file '" + made.settingsFile + "'", createCall);
  }
  // A new machine starts powered off with a fresh time stamp.
  SetPower(made, VboxPower::kPoweredOff);
  // The state gets a copy, and the caller keeps made to print its uuid and settingsFile. An
  // unregistered machine leaves its file on disk but nothing in the state.
  if (registerIt) context.state.machines.push_back(made);
  return std::nullopt;
}

constexpr std::array<std::string_view, 5> kCloneKinds = {"link", "keepallmacs", "keepnatmacs", "keepdisknames",
                                                         "keephwuuids"};

struct CloneKinds {
  bool linked = false;
  bool keepHardwareUuids = false;
};

// The --options words (any number of comma lists), or nothing, with `unknown`
// set, when a word is not known.
std::optional<CloneKinds> ReadCloneKinds(const std::vector<std::string>& values, std::string& unknown) {
  CloneKinds kinds;
  for (const std::string& value : values) {
    for (const std::string& kind : CommaListWords(value)) {
      // unknown receives the whole --options value that held the bad word: 'link,bogus' is
      // reported rather than 'bogus'.
      if (std::find(kCloneKinds.begin(), kCloneKinds.end(), kind) == kCloneKinds.end()) {
        unknown = value;
        return std::nullopt;
      }
      // The flags only accumulate, so a repeated --options adds to the earlier ones; keepallmacs,
      // keepnatmacs and keepdisknames are accepted and change nothing.
      kinds.linked = kinds.linked || kind == "link";
      kinds.keepHardwareUuids = kinds.keepHardwareUuids || kind == "keephwuuids";
    }
  }
  return kinds;
}

constexpr char kCloneFindMachineCall[] =
    "\"FindMachine(Bstr(pszSrcName).raw(), srcMachine.asOutParam())\" at line 672 of file VBoxManageMisc.cpp";

}  // namespace

CommandResult CreateVm(VboxWords words, VboxContext& context) {
  static constexpr KnownOption kOptions[] = {
      {"--name", true}, {"--basefolder", true}, {"--ostype", true}, {"--register", false}};
  const ParsedOptions options = ParseOptions(words, kOptions);
  if (!options.error.empty()) return VboxFailure(options.error, kVboxSyntaxError);
  if (!options.positional.empty())
    return VboxFailure("Invalid parameter '" + options.positional[0] + "'", kVboxSyntaxError);
  const std::string name = options.Last("--name").value_or("");
  if (name.empty()) return VboxFailure("Parameter --name is required", kVboxSyntaxError);

  VboxMachine made;
  const bool registerIt = options.Has("--register");
  if (auto failure = WriteMachine(context, options.Last("--basefolder").value_or(context.defaultMachineFolder), name,
                                  options.Last("--ostype").value_or("Other_64"), registerIt, made)) {
    return *failure;
  }
  return CommandResult{0,
                       "Virtual machine '" + name + "' is created" + (registerIt ? " and registered." : ".") +
                           "\r\nUUID: " + made.uuid + "\r\nSettings file: '" + made.settingsFile + "'\r\n",
                       ""};
}

CommandResult CloneVm(VboxWords words, VboxContext& context) {
  static constexpr KnownOption kOptions[] = {{"--snapshot", true}, {"--mode", true},       {"--options", true},
                                             {"--name", true},     {"--basefolder", true}, {"--groups", true},
                                             {"--register", false}};
  const ParsedOptions options = ParseOptions(words, kOptions);
  if (!options.error.empty()) return VboxFailure(options.error, kVboxSyntaxError);
  if (options.positional.size() != 1) return VboxFailure("clonevm needs exactly one machine", kVboxSyntaxError);
  // The mode is checked but not used after this.
  const std::string mode = AsciiLower(options.Last("--mode").value_or("machine"));
  if (mode != "machine" && mode != "machineandchildren" && mode != "all") {
    return VboxFailure("Invalid clone mode '" + mode + "'", kVboxSyntaxError);
  }
  std::string unknownKind;
  const std::optional<CloneKinds> kinds = ReadCloneKinds(options.All("--options"), unknownKind);
  if (!kinds) return VboxFailure("Invalid clone options '" + unknownKind + "'", kVboxSyntaxError);

  // The master is only read, for its name, osType, hardware UUID and snapshots.
  const VboxMachine* master = FindVboxMachine(context.state, options.positional[0]);
  if (!master) return MachineNotFound(options.positional[0], kCloneFindMachineCall);
  const std::optional<std::string> snapshot = options.Last("--snapshot");
  // The snapshot only has to exist; the clone copies none of the master's snapshots.
  if (snapshot && !FindSnapshot(*master, *snapshot)) {
    return VboxApiFailure("Could not find a snapshot named '" + *snapshot + "'",
                          {kObjectNotFound, "MachineWrap", "IMachine",
                           "\"FindSnapshot(Bstr(pszSnapshotName).raw(), srcSnapshot.asOutParam())\" at line 692 of "
                           "file VBoxManageMisc.cpp"});
  }
  // This is checked after the snapshot lookup, so a named snapshot that is missing reports the API
  // error first.
  if (kinds->linked && !snapshot) return VboxFailure("A linked clone needs a snapshot (--snapshot)");

  // The default name adds ' Clone' to the master's, so the master 'dev' is cloned as 'dev Clone',
  // in a folder of that name.
  const std::string name = options.Last("--name").value_or(master->name + " Clone");
  VboxMachine made;
  // Set before WriteMachine, which keeps a non-empty hardwareUuid as it is.
  if (kinds->keepHardwareUuids) made.hardwareUuid = master->hardwareUuid;
  const std::string osType = master->osType;
  if (auto failure = WriteMachine(context, options.Last("--basefolder").value_or(context.defaultMachineFolder), name,
                                  osType, options.Has("--register"), made)) {
    return *failure;
  }
  return CommandResult{0, "Machine has been successfully cloned as \"" + name + "\"\r\n", ProgressLine()};
}

CommandResult UnregisterVm(VboxWords words, VboxContext& context) {
  static constexpr KnownOption kOptions[] = {{"--delete", false}};
  const ParsedOptions options = ParseOptions(words, kOptions);
  if (!options.error.empty()) return VboxFailure(options.error, kVboxSyntaxError);
  if (options.positional.size() != 1) return VboxFailure("unregistervm needs exactly one machine", kVboxSyntaxError);

  VboxMachine* machine = FindVboxMachine(context.state, options.positional[0]);
  if (!machine) {
    return MachineNotFound(options.positional[0],
                           "\"FindMachine(Bstr(VMName).raw(), machine.asOutParam())\" at line 174 of file "
                           "VBoxManageMisc.cpp");
  }
  // Running, paused, or its VM process still ending after a poweroff.
  if (IsLocked(*machine, context)) {
    return VboxApiFailure("Cannot unregister the machine '" + machine->name + "' while it is locked",
                          {kInvalidObjectState, "MachineWrap", "IMachine",
                           "\"Unregister(CleanupMode_DetachAllReturnHardDisksOnly, ComSafeArrayAsOutParam(aMedia))\" "
                           "at line 205 of file VBoxManageMisc.cpp"});
  }
  const std::string settingsFile = machine->settingsFile;
  // machine points into the vector, so its index is its distance from data(); settingsFile was
  // copied first because erase invalidates that pointer.
  context.state.machines.erase(context.state.machines.begin() + (machine - context.state.machines.data()));
  if (options.Has("--delete")) {
    // Only what the machine is made of goes, then its folder once it is empty,
    // as VirtualBox does: anything else left there stays, and so does the folder.
    DeleteFileAt(settingsFile);
    // The -prev file next to the settings file is removed as well.
    DeleteFileAt(settingsFile + "-prev");
    RemoveEmptyFolder(ParentFolder(settingsFile));
    return CommandResult{0, "", ProgressLine()};  // deleting the files runs as a progress object
  }
  // Without --delete the files stay on disk and the command prints nothing.
  return CommandResult{};
}

}  // namespace standins
