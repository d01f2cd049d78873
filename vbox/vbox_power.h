#pragma once
// Power operations and delete on the clones of vboxBootlist.json, addressed by
// the uuid of their records (filled by the status refresh).
//
// type 0: every clone, in list order; type 1: the first clone whose id is
// `id` (none matching is no error: no result). Each clone is one VBoxManage
// run, waited for before the next; its result is the tool's (ok, or the
// tool's error text), one per clone handled, in order. nullopt when nothing
// was run: any type but 0 and 1, or the file named below missing. A stop
// asked for through steps ends the batch before the next clone.

#include <optional>

#include "support/batch_steps.h"
#include "support/machine_result.h"

namespace VboxBackend {

// nullopt also when VBoxPrefs.json is missing (a missing list starts nothing).
std::optional<MachineResults> StartVms(int type, int id, BatchSteps& steps = NoBatchSteps());

// nullopt also when vboxBootlist.json is missing.
std::optional<MachineResults> PowerOffVms(int type, int id, BatchSteps& steps = NoBatchSteps());
std::optional<MachineResults> PauseVms(int type, int id, BatchSteps& steps = NoBatchSteps());
std::optional<MachineResults> ResumeVms(int type, int id, BatchSteps& steps = NoBatchSteps());
std::optional<MachineResults> ResetVms(int type, int id, BatchSteps& steps = NoBatchSteps());

// Powers the clones off (a clone that was not running refuses: no matter),
// unregisters them with their files and deletes the master's snapshot each
// was made from, then removes each clone's base folder StoragePath<id> once
// it is empty. An unregistervm refused because the machine is still locked
// right after its power off is tried again, up to 5 times 2 s apart. A clone
// the tool would not unregister stays listed, with its snapshot; the others
// leave the list (type 1; ids are kept), which goes when none is left
// (type 0). The clone's result is that of its unregistervm. nullopt when the
// list is missing.
std::optional<MachineResults> DeleteVms(int type, int id, BatchSteps& steps = NoBatchSteps());

}  // namespace VboxBackend
