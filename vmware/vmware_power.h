#pragma once
// Power operations on the clones through vmrun.exe.
//
// type 0: every clone, 0 .. CloneNumber-1 of the settings, one after the
// other, each followed by a wait of StartIntervalTime seconds (steps.Wait);
// a stop asked for through steps ends the batch before the next clone;
// type 1: clone vmxId alone, no wait. mode (reset,
// stop): 0 soft, 1 hard. Any other type or mode runs nothing: nullopt.
// Otherwise each clone's result (ok, or vmrun's error text), in the order run.

#include <optional>

#include "support/batch_steps.h"
#include "support/machine_result.h"
#include "vmware/vmware_prefs.h"

namespace VmwareBackend {

// All clones are started twice in a row ("gui"), a single clone once, without
// a word for the window. A clone is started when either run succeeded.
std::optional<MachineResults> StartVms(int type, int vmxId, BatchSteps& steps = NoBatchSteps());

// A single clone suspended is recorded as "paused" in the clone list at once
// (when vmrun suspended it).
std::optional<MachineResults> SuspendVms(int type, int vmxId, BatchSteps& steps = NoBatchSteps());

std::optional<MachineResults> UnpauseVms(int type, int vmxId, BatchSteps& steps = NoBatchSteps());
std::optional<MachineResults> ResetVms(int type, int vmxId, int mode, BatchSteps& steps = NoBatchSteps());
std::optional<MachineResults> StopVms(int type, int vmxId, int mode, BatchSteps& steps = NoBatchSteps());

// StopVms with settings already loaded.
std::optional<MachineResults> StopClones(const VmwarePrefs& prefs, int type, int vmxId, int mode,
                                         BatchSteps& steps = NoBatchSteps());

}  // namespace VmwareBackend
