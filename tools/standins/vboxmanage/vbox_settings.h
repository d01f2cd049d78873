#pragma once
// Which VirtualBox the VBoxManage stand-in plays, from the environment:
//   STANDIN_VBOX_VERSION                 major.minor[.build], e.g. 6.1 or 7.0.20 (default 7.1);
//                                        7.0 and later refuse a live snapshot of a stopped
//                                        machine, before 6.0.12 showvminfo uses 16 columns
//   STANDIN_VBOX_LOCK_AFTER_POWEROFF_MS  how long a machine stays locked after poweroff
//                                        (its VM process still ending); 0 or unset: not at all

#include <cstdint>
#include <optional>
#include <string>

namespace standins {

struct VboxVersion {
  int major = 7;
  int minor = 1;
  int build = 0;

  bool AtLeast(int wantMajor, int wantMinor, int wantBuild = 0) const;
};

struct VboxSettings {
  VboxVersion version;
  std::uint64_t lockAfterPowerOffMs = 0;

  // 7.x takes --live only while the machine runs; 6.1 and older take an
  // ordinary snapshot of a stopped machine.
  bool RefusesLiveSnapshotWhenStopped() const { return version.AtLeast(7, 0); }
  // showvminfo: `%-28s ` labels from 6.0.12 on, 16 columns before.
  bool WideInfoLabels() const { return version.AtLeast(6, 0, 12); }
};

// The settings, or nothing with `error` naming the value that is not understood.
std::optional<VboxSettings> ReadVboxSettings(std::string& error);

// "7.0.20" -> {7, 0, 20}; nothing when the text is not a version.
std::optional<VboxVersion> ParseVboxVersion(const std::string& text);

}  // namespace standins
