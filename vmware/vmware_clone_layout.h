#pragma once
// Where the clones of VMware Workstation live and what they are called. Every
// part of the program that makes, finds, operates or deletes a clone goes by
// this one layout: deletion removes only what it describes.
//
// Clone n of the storage folder S (which ends in a backslash) is the folder
// S<n>, holding the machine file S<n>\<n>.vmx; its display name is the name
// prefix followed by n. Paths in the ANSI code page, as StoragePath is given.

#include <optional>
#include <string>

namespace VmwareBackend {

std::string CloneFolder(const std::string& storagePath, int id);
std::string CloneMachinePath(const std::string& storagePath, int id);
std::string CloneDisplayName(const std::string& namePrefix, int id);

// The clone number a folder of the storage folder stands for: a name that is
// the decimal number exactly as a clone's folder is named ("7", not "07");
// nullopt for any other folder.
std::optional<int> CloneIdOfFolder(const std::string& folderName);

}  // namespace VmwareBackend
