#pragma once
// Which Workstation host the vmrun stand-in plays, from the environment:
//   STANDIN_VMWARE_PLAYER_ONLY=1   only Workstation Player is installed: every
//                                  `-T ws` command fails as it does there
//   STANDIN_VMRUN_START_FROM_GUI=1 `start` opens the machine as the Workstation
//                                  window does, so `list` shows the window's
//                                  spelling of its path (GuiSpelling)
// Unset, empty or 0: off; 1: on; anything else fails the run, naming the value.

#include <optional>
#include <string>

namespace standins {

struct VmrunSettings {
  bool playerOnly = false;
  bool startFromGui = false;
};

// The settings, or nothing with `error` naming the value that is not understood.
std::optional<VmrunSettings> ReadVmrunSettings(std::string& error);

// A path as the Workstation window spells the machine it opened: absolute,
// drive letter in upper case, every letter of the folder names in the other
// case, `/` between the parts; the file name as given.
// "c:\Users\me\vm\2\2.vmx" -> "C:/uSERS/ME/VM/2/2.vmx"
std::string GuiSpelling(const std::string& path);

}  // namespace standins
