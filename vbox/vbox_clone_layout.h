#pragma once
// Where the VirtualBox clones live and what they are called. Every part of
// the program that makes, finds or deletes a clone goes by this one layout:
// deletion removes only what it describes.
//
// Clone n is the machine named NamePrefix<n>, made with the base folder
// StoragePath<n> (StoragePath is a prefix of the folder's name, not
// necessarily a folder), in which VirtualBox puts <name>\<name>.vbox.
// Names and paths in the ANSI code page, as the settings give them.

#include <string>

namespace VboxBackend {

std::string CloneName(const std::string& namePrefix, int id);
std::string CloneBaseFolder(const std::string& storagePath, int id);

}  // namespace VboxBackend
