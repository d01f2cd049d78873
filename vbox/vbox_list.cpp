/*
 * Locates and reads the clone list; the existence checks use _access mode 0, which tests presence
 * only.
 */
#include "vbox/vbox_list.h"

#include <io.h>

#include "support/json_file.h"
#include "support/program_directory.h"
#include "vbox/vbox_prefs.h"

namespace VboxBackend {

std::string CloneListPath() { return ProgramDirectory() + "vboxBootlist.json"; }

bool CloneListExists() { return _access(CloneListPath().c_str(), 0) == 0; }

bool PrefsExist() { return _access(PrefsPath().c_str(), 0) == 0; }

std::optional<Json::Document> ReadCloneList() { return JsonFile::Read(CloneListPath()); }

Json::Document* CloneRecords(Json::Document& list) {
  if (!list.is_object()) return nullptr;
  const auto found = list.find("data");
  // A list that is not an object, or whose data is absent or not an array, has no records.
  return found != list.end() && found->is_array() ? &*found : nullptr;
}

}  // namespace VboxBackend
