#pragma once
// VMware Workstation's inventory file: the machines its window lists, each
// with the state Workstation last recorded for it.

#include <optional>
#include <string>
#include <vector>

namespace VmwareBackend {

// C:\Users\<Windows user name>\AppData\Roaming\VMware\inventory.vmls (ANSI code page).
std::string InventoryPath();

struct InventoryMachine {
  std::string path;   // the machine's .vmx file (UTF-8)
  std::string state;  // "normal", "paused", "broken", ... (UTF-8)
};

// The machines of an inventory's text, in the order of their entry numbers.
// Entries are read by key (vmlist<N>.config, vmlist<N>.State), wherever their
// lines stand; an entry without a state (a folder of the library) or with an
// empty config (an empty slot) is left out. Values are decoded (|22 is `"`)
// and read in the encoding the `.encoding` line names (UTF-8, windows-<n>, a
// few others), the ANSI code page when it names none or one not known.
std::vector<InventoryMachine> ParseInventory(const std::string& text);

// ParseInventory of the file; nullopt when it cannot be read.
std::optional<std::vector<InventoryMachine>> ReadInventory(const std::string& path);

}  // namespace VmwareBackend
