#pragma once

#include <optional>

#include "support/batch_steps.h"
#include "support/machine_result.h"

namespace VboxBackend {

// Makes `count` clones of the master, one after another: it reads the
// master's state first, then for clone i takes the master's snapshot "i"
// (live, --live, only when the master is running: VirtualBox 7 refuses a live
// snapshot of a machine that is not) and clones the master from it as
// NamePrefix<i> into the base folder StoragePath<i>. A clone whose snapshot
// or clonevm failed is not listed, and a snapshot taken for it is deleted
// again. Then vboxBootlist.json is replaced with one record per clone made
// (uuid, path and state hold the placeholder "dbug" until the next status
// refresh); with no clones requested the list holds only its code; when
// clones were requested and none was made the list stays as it was.
// One result per requested clone, in order (each fails with the master's
// error when its state cannot be read); nullopt without running anything
// when VBoxPrefs.json is missing. A stop asked for through steps ends the
// batch before the next clone; the list then holds the clones made so far.
std::optional<MachineResults> CloneFromMaster(int count, BatchSteps& steps = NoBatchSteps());

}  // namespace VboxBackend
