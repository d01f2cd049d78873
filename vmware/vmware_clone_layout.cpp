/*
 * Derives every clone path and name from the storage folder or name prefix followed by the clone
 * number in decimal, and maps a folder name back to that number.
 */
#include "vmware/vmware_clone_layout.h"

#include <charconv>

#include "support/vmrun_words.h"

namespace VmwareBackend {

std::string CloneFolder(const std::string& storagePath, int id) { return storagePath + std::to_string(id); }

std::string CloneMachinePath(const std::string& storagePath, int id) {
  return CloneFolder(storagePath, id) + "\\" + std::to_string(id) + VmrunWords::kMachineExtension;
}

std::string CloneDisplayName(const std::string& namePrefix, int id) { return namePrefix + std::to_string(id); }

std::optional<int> CloneIdOfFolder(const std::string& folderName) {
  int id = 0;
  const char* first = folderName.data();
  const char* last = first + folderName.size();
  if (folderName.empty() || folderName[0] < '0' || folderName[0] > '9') return std::nullopt;  // no sign, no blank
  const auto [end, error] = std::from_chars(first, last, id);
  // from_chars alone would accept "07" as 7; comparing with to_string rejects any spelling a
  // clone's folder would not have, and digits that overflow int fail with an error.
  if (error != std::errc() || end != last || std::to_string(id) != folderName) return std::nullopt;
  return id;
}

}  // namespace VmwareBackend
