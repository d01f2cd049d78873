#pragma once
// "VBoxManage list -l vms": every registered machine with the details that
// showvminfo prints for it, one block after the other.

#include <string>
#include <string_view>
#include <vector>

namespace VboxBackend {

// What is read of one machine's block (ANSI code page, as printed; "" where
// its line is missing, as the State line of an inaccessible machine is).
struct ListedMachine {
  std::string name;
  std::string uuid;
  std::string configFile;
  std::string state;  // "running (since ...)": compare its words as a prefix

  bool operator==(const ListedMachine&) const = default;
};

// The machines of the output, in order. A block begins with a line "Name:"
// that is followed by the line that comes next in every layout ("Groups:",
// 7.x's "Encryption:", or "UUID:" for an inaccessible machine), so that the
// "Name: '<share>', Host path: ..." lines of shared folders inside a block
// begin none. Values are read as ValueAfterKey reads them.
std::vector<ListedMachine> ParseLongVmList(std::string_view text);

}  // namespace VboxBackend
