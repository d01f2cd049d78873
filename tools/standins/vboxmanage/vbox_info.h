#pragma once
// VBoxManage showvminfo and list.

#include "tools/standins/vboxmanage/vbox_support.h"

namespace standins {

// showvminfo <vm>: the machine's description (vbox_machine_info.h).
CommandResult ShowVmInfo(VboxWords words, VboxContext& context);
// list [-l|--long] [-s|--sorted] vms|runningvms: "<name>" {<uuid>} per machine,
// or with -l each machine's description followed by a blank line.
CommandResult ListVms(VboxWords words, VboxContext& context);

}  // namespace standins
