/*
 * Appends the clone's decimal id to a prefix: prefix "vm" and id 3 give "vm3".
 */
#include "vbox/vbox_clone_layout.h"

namespace VboxBackend {

std::string CloneName(const std::string& namePrefix, int id) { return namePrefix + std::to_string(id); }

std::string CloneBaseFolder(const std::string& storagePath, int id) { return storagePath + std::to_string(id); }

}  // namespace VboxBackend
