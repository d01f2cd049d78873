// Workstation's inventory read by key: which entries are machines, and their
// paths and states as Workstation wrote them.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "vmware/vmware_inventory.h"

namespace VmwareBackend {

bool operator==(const InventoryMachine& a, const InventoryMachine& b) { return a.path == b.path && a.state == b.state; }

void PrintTo(const InventoryMachine& m, std::ostream* out) { *out << "{" << m.path << " | " << m.state << "}"; }

}  // namespace VmwareBackend

namespace {

using VmwareBackend::InventoryMachine;
using VmwareBackend::ParseInventory;

// A machine's entry as Workstation writes it, its keys in their usual order.
std::string Machine(int n, const std::string& path, const std::string& name, const std::string& state) {
  const std::string key = "vmlist" + std::to_string(n) + ".";
  return key + "config = \"" + path + "\"\r\n" + key + "DisplayName = \"" + name + "\"\r\n" + key +
         "ParentID = \"0\"\r\n" + key + "ItemID = \"" + std::to_string(n) + "\"\r\n" + key + "SeqID = \"0\"\r\n" +
         key + "IsFavorite = \"FALSE\"\r\n" + key + "IsClone = \"TRUE\"\r\n" + key + "CfgVersion = \"8\"\r\n" + key +
         "State = \"" + state + "\"\r\n" + key + "UUID = \"56 4d 12 34\"\r\n" + key +
         "IsCfgPathNormalized = \"TRUE\"\r\n";
}

// A folder of the library: no State.
std::string Folder(int n) {
  const std::string key = "vmlist" + std::to_string(n) + ".";
  return key + "config = \"folder" + std::to_string(n) + "\"\r\n" + key + "Type = \"2\"\r\n" + key +
         "DisplayName = \"My VMs\"\r\n" + key + "UUID = \"folder:52 b1 00 11\"\r\n" + key + "Expanded = \"TRUE\"\r\n";
}

struct Case {
  const char* name;
  std::string text;
  std::vector<InventoryMachine> machines;
};

void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

const std::string kUtf8 = ".encoding = \"UTF-8\"\r\n";
const std::string kPath0 = "C:\\Users\\Jo\\Documents\\Virtual Machines\\web 0\\0.vmx";
const std::string kPath1 = "C:\\Users\\Jo\\Documents\\Virtual Machines\\web 1\\1.vmx";

const Case kCases[] = {
    // Folders and empty slots between machines are no machines; entries come
    // in the order of their numbers.
    {"FoldersAndEmptySlots",
     kUtf8 + Folder(1) + Machine(3, kPath1, "Windows 10 x64", "paused") + "vmlist4.config = \"\"\r\n" +
         Machine(2, kPath0, "web 0", "normal"),
     {{kPath0, "normal"}, {kPath1, "paused"}}},
    // Keys are read wherever their lines stand; an entry without State is left out.
    {"KeysInAnyOrder",
     kUtf8 + "vmlist7.State = \"broken\"\r\nindex0.id = \"" + kPath0 + "\"\r\nvmlist7.config = \"" + kPath1 +
         "\"\r\nvmlist8.config = \"" + kPath0 + "\"\r\n",
     {{kPath1, "broken"}}},
    // |22 is a double quote (any |hh its byte); UTF-8 values stay UTF-8.
    {"EscapesAndUtf8",
     kUtf8 + Machine(1, "D:\\J\xC3\xB6rg |22vms|22\\0.vmx", "a |7C b", "normal"),
     {{"D:\\J\xC3\xB6rg \"vms\"\\0.vmx", "normal"}}},
    // A file in windows-1252: its bytes are read in that code page.
    {"Windows1252", ".encoding = \"windows-1252\"\r\n" + Machine(1, "D:\\J\xF6rg\\0.vmx", "x", "paused"),
     {{"D:\\J\xC3\xB6rg\\0.vmx", "paused"}}},
    // LF alone, blanks around the equals sign.
    {"LineFeedsAndBlanks", kUtf8 + "vmlist1.config=\"D:\\a.vmx\"\nvmlist1.State   =   \"paused\"\n",
     {{"D:\\a.vmx", "paused"}}},
    // Lines that are not entries are ignored; nothing, junk.
    {"NotEntries", kUtf8 + "vmlistX.config = \"D:\\a.vmx\"\r\nvmlist1.config = D:\\b.vmx\r\nvmlist1.State = \"normal\"\r\n", {}},
    {"Nothing", "", {}},
    {"Junk", std::string("\x80\x00\xff = \"\"\r\n\"\"\"", 14), {}},
};

class InventoryTest : public ::testing::TestWithParam<Case> {};

TEST_P(InventoryTest, ReadsTheMachines) { EXPECT_EQ(ParseInventory(GetParam().text), GetParam().machines); }

INSTANTIATE_TEST_SUITE_P(Files, InventoryTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
