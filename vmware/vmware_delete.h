#pragma once
// Deleting clones from disk.

#include <optional>

#include "support/batch_steps.h"
#include "support/machine_result.h"

namespace VmwareBackend {

// type 1: stops clone vmxId hard and removes its folder (StoragePath<vmxId>).
// The list and the inventory are left alone; the next refresh drops the clone.
//
// type 0: stops every clone hard (with the interval waits), ends Workstation's
// window program, removes every clone folder of the storage folder (a
// subfolder whose whole name is a decimal number and that holds the clone's
// machine file) and then the storage folder itself only if nothing else is
// left in it, removes the clone list, moves Workstation's inventory aside to
// inventory.vmls.bak and starts Workstation again, minimised. A storage path
// that is empty, a volume root or not a folder removes no folder at all.
//
// A stop that vmrun refuses (the clone was not running) is no failure. Each
// clone removed has a result: ok when its folder is gone, failed when
// something in it could not be removed (in use, read-only), which then stays.
// Any other type: nothing is stopped or removed, nullopt.
//
// Steps: one per clone folder removed. A stop asked for while the clones are
// being stopped ends type 0 before anything is removed; once removing has
// begun it goes to the end.
std::optional<MachineResults> DeleteVms(int type, int vmxId, BatchSteps& steps = NoBatchSteps());

}  // namespace VmwareBackend
