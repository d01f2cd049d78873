/*
 * Builds the multi-line description of one machine that showvminfo and list -l print.
 * MachineInfoText feeds an InfoWriter line by line in a fixed order: the identities, then
 * WriteHardware, the State line, WriteDevices and WriteSnapshots. The version in VboxSettings
 * decides which lines appear and how wide the labels are padded. Most values are constants; only
 * the name, the UUIDs, the paths derived from the settings file, the power state and the snapshots
 * come from the machine.
 */
#include "tools/standins/vboxmanage/vbox_machine_info.h"

#include <string_view>

#include "tools/standins/common/files.h"

namespace standins {

namespace {

// Lines in the order and spelling of the version played.
class InfoWriter {
 public:
  // Keeps a reference to the settings, so the writer must not outlive them; it lives only inside
  // MachineInfoText.
  explicit InfoWriter(const VboxSettings& settings) : settings_(settings) {}

  // "<label>" padded as `%-28s ` (or `%-16s ` before 6.0.12), then the value.
  void Line(std::string_view label, std::string_view value) {
    // A label at or past the width is not cut and still gets one space: 'Storage Controller
    // Instance Number (0):' is 39 characters and is followed by a single space before its value.
    const size_t width = settings_.WideInfoLabels() ? 28 : 16;
    std::string line(label);
    // With width 28, 'UUID:' (5 characters) gets 23 padding spaces plus the separator, so its
    // value starts after 29 characters.
    if (line.size() < width) line.append(width - line.size(), ' ');
    text_ += line + " " + std::string(value) + "\r\n";
  }
  // A line printed as it is ("" for a blank one).
  void Raw(std::string_view line) { text_ += std::string(line) + "\r\n"; }

  const std::string& text() const { return text_; }

 private:
  const VboxSettings& settings_;
  std::string text_;
};

// The guest OS's description for the type the machine was made with.
std::string GuestOsName(const std::string& osType) {
  // Any other type, including the default Other_64, is shown as the 64-bit unknown description.
  if (osType == "Windows10_64") return "Windows 10 (64-bit)";
  if (osType == "Other") return "Other/Unknown";
  return "Other/Unknown (64-bit)";
}

void WriteHardware(InfoWriter& info, const VboxMachine& machine, const VboxSettings& settings) {
  // From 7.0 the NVRAM, AMD-V and IOMMU lines are added; WideInfoLabels, checked separately, also
  // sets the padding width inside InfoWriter.
  const bool seven = settings.version.AtLeast(7, 0);
  // "Memory size" has no colon from 6.0.12 to 6.1.
  const bool memoryWithoutColon = settings.WideInfoLabels() && !seven;
  // So the colon is present both with narrow labels and from 7.0 on.
  info.Line(memoryWithoutColon ? "Memory size" : "Memory size:", "1024MB");
  const std::pair<std::string_view, std::string_view> firstLines[] = {
      {"Page Fusion:", "disabled"},
      {"VRAM size:", "16MB"},
      {"CPU exec cap:", "100%"},
      {"HPET:", "disabled"},
      {"CPUProfile:", "host"},
      {"Chipset:", "piix3"},
      {"Firmware:", "BIOS"},
      {"Number of CPUs:", "1"},
      {"PAE:", "disabled"},
      {"Long Mode:", "enabled"},
      {"Triple Fault Reset:", "disabled"},
      {"APIC:", "enabled"},
      {"X2APIC:", "enabled"},
      {"Nested VT-x/AMD-V:", "disabled"},
      {"CPUID Portability Level:", "0"},
      {"CPUID overrides:", "None"},
      {"Boot menu mode:", "message and menu"},
      {"Boot Device 1:", "Floppy"},
      {"Boot Device 2:", "DVD"},
      {"Boot Device 3:", "HardDisk"},
      {"Boot Device 4:", "Not Assigned"},
      {"ACPI:", "enabled"},
      {"IOAPIC:", "enabled"},
      {"BIOS APIC mode:", "APIC"},
      {"Time offset:", "0ms"},
  };
  for (const auto& [label, value] : firstLines) info.Line(label, value);
  if (seven) {
    // The NVRAM file is named after the machine and joined to the folder of its settings file, the
    // same folder used for the disk and capture paths.
    const std::string folder = ParentFolder(machine.settingsFile);
    info.Line("BIOS NVRAM File:", JoinPath(folder, machine.name + ".nvram"));
  }
  const std::pair<std::string_view, std::string_view> lastLines[] = {
      {"RTC:", "UTC"},
      {"Hardware Virtualization:", "enabled"},
      {"Nested Paging:", "enabled"},
      {"Large Pages:", "disabled"},
      {"VT-x VPID:", "enabled"},
      {"VT-x Unrestricted Exec.:", "enabled"},
  };
  for (const auto& [label, value] : lastLines) info.Line(label, value);
  if (seven) {
    info.Line("AMD-V Virt. Vmsave/Vmload:", "enabled");
    info.Line("IOMMU:", "None");
  }
  info.Line("Paravirt. Provider:", "Default");
  info.Line("Effective Paravirt. Prov.:", "HyperV");
}

void WriteDevices(InfoWriter& info, const VboxMachine& machine, const VboxSettings& settings) {
  const bool seven = settings.version.AtLeast(7, 0);
  // The disk and capture paths are derived from the machine name and settings folder, not read
  // from the stored state.
  const std::string folder = ParentFolder(machine.settingsFile);
  const std::string disk = JoinPath(folder, machine.name + ".vdi");
  const std::pair<std::string_view, std::string_view> display[] = {
      {"Graphics Controller:", "VBoxSVGA"}, {"Monitor count:", "1"},
      {"3D Acceleration:", "disabled"},     {"2D Video Acceleration:", "disabled"},
      {"Teleporter Enabled:", "disabled"},  {"Teleporter Port:", "0"},
      {"Teleporter Address:", ""},          {"Teleporter Password:", ""},
      {"Tracing Enabled:", "disabled"},     {"Allow Tracing to Access VM:", "disabled"},
      {"Tracing Configuration:", ""},       {"Autostart Enabled:", "disabled"},
      {"Autostart Delay:", "0"},            {"Default Frontend:", ""},
      {"VM process priority:", "default"},
  };
  for (const auto& [label, value] : display) info.Line(label, value);
  // The disk's line carries a path and a UUID of its own.
  const std::string diskUuid = machine.hardwareUuid;
  if (seven) {
    info.Raw("Storage Controllers:");
    info.Raw("#0: 'SATA', Type: IntelAhci, Instance: 0, Ports: 1 (max 30), Bootable");
    info.Raw("  Port 0, Unit 0: UUID: " + diskUuid + ", Location: \"" + disk + "\"");
  } else {
    info.Line("Storage Controller Name (0):", "SATA");
    info.Line("Storage Controller Type (0):", "IntelAhci");
    info.Line("Storage Controller Instance Number (0):", "0");
    info.Line("Storage Controller Max Port Count (0):", "30");
    info.Line("Storage Controller Port Count (0):", "1");
    info.Line("Storage Controller Bootable (0):", "on");
    info.Raw("SATA (0, 0): " + disk + " (UUID: " + diskUuid + ")");
  }
  info.Line("NIC 1:",
            "MAC: 080027C0FFEE, Attachment: NAT, Cable connected: on, Trace: off (file: none), Type: 82540EM, "
            "Reported speed: 0 Mbps, Boot priority: 0, Promisc Policy: deny, Bandwidth group: none");
  // NICs 2 through 8: seven identical disabled lines.
  for (int nic = 2; nic <= 8; ++nic) info.Line("NIC " + std::to_string(nic) + ":", "disabled");
  const std::pair<std::string_view, std::string_view> rest[] = {
      {"Pointing Device:", "USB Tablet"},   {"Keyboard Device:", "PS/2 Keyboard"}, {"UART 1:", "disabled"},
      {"UART 2:", "disabled"},              {"UART 3:", "disabled"},               {"UART 4:", "disabled"},
      {"LPT 1:", "disabled"},               {"LPT 2:", "disabled"},                {"Audio:", "disabled"},
      {"Clipboard Mode:", "disabled"},      {"Drag and drop Mode:", "disabled"},
  };
  for (const auto& [label, value] : rest) info.Line(label, value);
  // Only a machine with a VM process, running or paused, gets the session and video mode lines;
  // the session name is always headless, whatever type startvm was given.
  if (machine.power == VboxPower::kRunning || machine.power == VboxPower::kPaused) {
    info.Line("Session name:", "headless");
    info.Line("Video mode:", "800x600x32 at 0,0 enabled");
  }
  info.Line("VRDE:", "disabled");
  info.Line("USB:", "disabled");
  info.Line("EHCI:", "disabled");
  info.Line("XHCI:", "enabled");
  // The sections below have blank lines inside them, as the real tool's do.
  for (std::string_view line : {"", "USB Device Filters:", "", "<none>", "", "Bandwidth groups:  <none>", "",
                                "Shared folders:<none>", ""}) {
    info.Raw(line);
  }
  info.Line("Capturing:", "not active");
  info.Line("Capture audio:", "not active");
  info.Line("Capture screens:", "0");
  info.Line("Capture file:", JoinPath(folder, machine.name + ".webm"));
  info.Raw("Description:");
  info.Raw("");
  info.Raw("Guest:");
  info.Raw("");
  info.Line("Configured memory balloon size:", "0MB");
  info.Raw("");
}

void WriteSnapshots(InfoWriter& info, const VboxMachine& machine) {
  // A machine with no snapshots prints no Snapshots section at all, not an empty one.
  if (machine.snapshots.empty()) return;
  info.Raw("Snapshots:");
  info.Raw("");
  // Each snapshot is the child of the one before; the last is the current one.
  std::string indent = "   ";
  for (size_t i = 0; i < machine.snapshots.size(); ++i) {
    const VboxSnapshot& snapshot = machine.snapshots[i];
    // The current marker goes on the newest snapshot, which is the last in the oldest-first list.
    const bool current = i + 1 == machine.snapshots.size();
    info.Raw(indent + "Name: " + snapshot.name + " (UUID: " + snapshot.uuid + ")" + (current ? " *" : ""));
    // The description follows on a line of its own without indentation, printed as stored.
    if (!snapshot.description.empty()) info.Raw(indent + "Description:\r\n" + snapshot.description);
    indent += "   ";
  }
  info.Raw("");
}

}  // namespace

std::string MachineInfoText(const VboxMachine& machine, const VboxSettings& settings) {
  InfoWriter info(settings);
  const std::string folder = ParentFolder(machine.settingsFile);
  info.Line("Name:", machine.name);
  // Encryption appears from 7.0 and Platform Architecture from 7.1; the rest of the header is the
  // same in every version.
  if (settings.version.AtLeast(7, 0)) info.Line("Encryption:", "disabled");
  info.Line("Groups:", "/");
  if (settings.version.AtLeast(7, 1)) info.Line("Platform Architecture:", "x86");
  info.Line("Guest OS:", GuestOsName(machine.osType));
  info.Line("UUID:", machine.uuid);
  info.Line("Config file:", machine.settingsFile);
  info.Line("Snapshot folder:", JoinPath(folder, "Snapshots"));
  info.Line("Log folder:", JoinPath(folder, "Logs"));
  info.Line("Hardware UUID:", machine.hardwareUuid);
  WriteHardware(info, machine, settings);
  // State sits between the hardware and device blocks; a machine loaded without stateSince has an
  // empty powerSince and prints '(since )'.
  info.Line("State:", PowerWord(machine.power) + " (since " + machine.powerSince + ")");
  WriteDevices(info, machine, settings);
  WriteSnapshots(info, machine);
  return info.text();
}

}  // namespace standins
