#pragma once
// What the clone operations share: the clone list vboxBootlist.json in the
// program folder.
//
// The list is {"code": 200, "data": [record, ...]}, one record per clone:
// id, snapshot (numbers), name, uuid, path, state, belongTo (strings, UTF-8).

#include <optional>
#include <string>

#include "support/json_document.h"

namespace VboxBackend {

std::string CloneListPath();
bool CloneListExists();
bool PrefsExist();

// The list's document; nullopt when it is missing or cannot be read as JSON.
std::optional<Json::Document> ReadCloneList();

// The records of a list; nullptr when it has no `data` array.
Json::Document* CloneRecords(Json::Document& list);

}  // namespace VboxBackend
