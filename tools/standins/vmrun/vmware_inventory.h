#pragma once
// Workstation's library file, C:\Users\<user>\AppData\Roaming\VMware\inventory.vmls,
// which Tarnwick reads to see which clones are suspended or paused.
//
// The file starts with `.encoding = "UTF-8"`; each machine is a block of
// `vmlistN.<key> = "<value>"` lines in Workstation's order: config, DisplayName,
// ParentID, ItemID, SeqID, IsFavorite, IsClone, CfgVersion, State, UUID,
// IsCfgPathNormalized. State is 8 lines after config, so for a path and a
// display name without blanks the state value is the 24th word after the
// quoted path. A `"` in a value is written |22 and a `|` is written |7C.
//
// The file is shared by every stand-in whatever its state folder, and tests
// write entries of their own into it (folders, empty slots, machines with
// blanks in their names). A rewrite keeps every line it did not make, in
// place; the stand-in's own blocks are those whose UUID is the one derived
// from their path (InventoryUuid): they follow the state, and blocks of other
// state folders stay while their .vmx files exist. A block the stand-in did
// not make but whose config names one of its machines keeps its lines, with
// its State value kept up to date.

#include <string>

#include "tools/standins/vmrun/vmx_machines.h"

namespace standins {

std::string InventoryPath();

// "56 4d xx xx xx xx xx xx-xx xx xx xx xx xx xx xx", the same for every
// spelling of the path.
std::string InventoryUuid(const std::string& vmxPath);

// The file's new text (UTF-8) from its current text ("" when missing) and the state.
std::string RewriteInventory(const std::string& existing, const VmrunState& state);

// Brings the file in line with `state` (creating it when it is missing).
// Returns false when it cannot be written.
bool UpdateInventory(const VmrunState& state);

}  // namespace standins
