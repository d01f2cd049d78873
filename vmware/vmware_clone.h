#pragma once

#include "support/batch_steps.h"
#include "support/machine_result.h"

namespace VmwareBackend {

// Makes `count` clones of the master: takes snapshot "888" of it (removing one
// left from an earlier run first: that removal fails when there is none and
// is no failure), clones 0 .. count-1 into StoragePath<i>\<i>.vmx named
// NamePrefix<i>, and removes the snapshot again. Window messages are handled
// while the tool runs. One result per requested clone, in order: when the
// snapshot could not be taken no clone is attempted and each fails with
// vmrun's reason. A stop asked for through steps ends the batch before the
// next clone (the snapshot is still removed); the results are then those of
// the clones attempted.
MachineResults CloneVms(int count, BatchSteps& steps = NoBatchSteps());

}  // namespace VmwareBackend
