#pragma once
// How VMware Workstation's inventory records a machine's state, read the way
// Workstation writes it: lines `key = "value"`, a machine's entry being the
// keys vmlist<N>.config (its .vmx path) and vmlist<N>.State, wherever their
// lines stand; `|` and two hex digits stand for a byte (|22 is `"`). The
// entry with the lowest N that names the path counts. The values are UTF-8
// when the file says `.encoding = "UTF-8"`, otherwise in the ANSI code page.

#include <string>

// True when the inventory's bytes record the machine (its path in UTF-8) as
// "paused". Paths compare without regard to ASCII letter case or to "/"
// against "\".
bool IsPausedInInventory(const std::string& bytes, const std::string& machinePathUtf8);
