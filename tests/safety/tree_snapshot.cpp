/*
 * Records a folder tree as a map from full path to entry, so a test can compare a tree before and
 * after a run. Walk goes through each folder with FolderEntries and recurses into subfolders. It
 * stores file contents and marks reparse points as links without following them. LostOrChanged and
 * Added compare two such maps by path, while FileNamesIn and IsAtOrBelow work on a single folder
 * or a pair of path strings.
 */
#include "tests/safety/tree_snapshot.h"

#include <windows.h>

#include <cstring>

#include "support/handles.h"
#include "tests/common/test_support.h"

namespace safety {

namespace {

// An enumeration of FindFirstFileA.
class FolderEntries {
 public:
  explicit FolderEntries(const std::string& folder) : find_(FindFirstFileA((folder + "*").c_str(), &entry_)) {}

  // The next entry other than "." and ".."; nullptr after the last.
  const WIN32_FIND_DATAA* Next() {
    while (find_) {
      // FindFirstFileA in the constructor already filled in the first entry, so only the later
      // calls advance the search.
      if (started_ && !FindNextFileA(find_.Get(), &entry_)) return nullptr;
      started_ = true;
      if (strcmp(entry_.cFileName, ".") != 0 && strcmp(entry_.cFileName, "..") != 0) return &entry_;
    }
    return nullptr;
  }

 private:
  WIN32_FIND_DATAA entry_{};
  FindHandle find_;
  bool started_ = false;
};

// `folder` must end in a backslash, because it is joined directly to entry names here and to the
// "*" search pattern.
void Walk(const std::string& folder, const std::function<bool(const std::string&)>& skip, TreeSnapshot& into) {
  FolderEntries entries(folder);
  while (const WIN32_FIND_DATAA* entry = entries.Next()) {
    const std::string path = folder + entry->cFileName;
    TreeEntry item;
    // This is tested before the folder bit, so a linked folder is recorded as a link and is never
    // walked into.
    if (entry->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      item.kind = TreeEntry::Kind::kLink;
    } else if (entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // A skipped folder is neither walked nor recorded.
      if (skip && skip(path)) continue;
      item.kind = TreeEntry::Kind::kFolder;
      Walk(path + "\\", skip, into);
    } else {
      item.bytes = testing_support::ReadFileBytes(path);
    }
    into[path] = std::move(item);
  }
}

}  // namespace

TreeSnapshot TakeSnapshot(const std::string& folder, const std::function<bool(const std::string&)>& skip) {
  TreeSnapshot snapshot;
  Walk(folder, skip, snapshot);
  return snapshot;
}

std::vector<std::string> LostOrChanged(const TreeSnapshot& before, const TreeSnapshot& after) {
  std::vector<std::string> lost;
  for (const auto& [path, entry] : before) {
    const auto found = after.find(path);
    if (found == after.end()) {
      lost.push_back(path + " (missing)");
    } else if (!(found->second == entry)) {
      lost.push_back(path + " (changed)");
    }
  }
  return lost;
}

std::vector<std::string> Added(const TreeSnapshot& before, const TreeSnapshot& after) {
  std::vector<std::string> added;
  for (const auto& [path, entry] : after) {
    if (!before.count(path)) added.push_back(path);
  }
  return added;
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  FolderEntries entries(folder);
  while (const WIN32_FIND_DATAA* entry = entries.Next()) {
    if (!(entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(entry->cFileName);
  }
  return names;
}

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
  std::string base = folder;
  while (!base.empty() && base.back() == '\\') base.pop_back();
  // This is a case-insensitive prefix match, and then a separator must follow: for folder C:\a\,
  // the path C:\A\x is below it but C:\ab is not.
  if (path.size() < base.size() || _strnicmp(path.c_str(), base.c_str(), base.size()) != 0) return false;
  return path.size() == base.size() || path[base.size()] == '\\';
}

}  // namespace safety
