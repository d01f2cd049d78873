#pragma once
// The human-readable description of one machine, as `showvminfo <vm>` prints
// it and `list -l vms` repeats it for every machine: one "Label:" per line
// with its value in a fixed column (29 from 6.0.12 on, 17 before), Name and
// the identities first, about 35 hardware lines, then State with its time
// stamp, then the devices, the sections with blank lines inside them, and the
// snapshot tree ("   Name: <snapshot> (UUID: ...)", indented).

#include <string>

#include "tools/standins/vboxmanage/vbox_machines.h"
#include "tools/standins/vboxmanage/vbox_settings.h"

namespace standins {

// UTF-8, CR LF line ends.
std::string MachineInfoText(const VboxMachine& machine, const VboxSettings& settings);

}  // namespace standins
