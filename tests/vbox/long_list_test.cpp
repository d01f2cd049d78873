// ParseLongVmList: the machines of "VBoxManage list -l vms", in the layouts
// the tool has printed over the years.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "vbox/vbox_long_list.h"

namespace VboxBackend {

void PrintTo(const ListedMachine& m, std::ostream* out) {
  *out << "{" << m.name << " | " << m.uuid << " | " << m.configFile << " | " << m.state << "}";
}

}  // namespace VboxBackend

namespace {

using VboxBackend::ListedMachine;
using VboxBackend::ParseLongVmList;

// A label padded as 6.0.12 and later print it: "%-28s" and one space.
std::string Line61(const std::string& label, const std::string& value) {
  std::string line = label;
  line.resize(28, ' ');
  return line + " " + value + "\r\n";
}

// A label padded to the 16 columns of the early 6.0 releases.
std::string Line60(const std::string& label, const std::string& value) {
  std::string line = label;
  line.resize(16, ' ');
  return line + value + "\r\n";
}

const char kSince[] = " (since 2024-09-15T14:45:05.456000000)";

// A 7.1 machine: Encryption after Name, a shared folder (whose lines also
// begin "Name:"), a snapshot tree, State far into the block.
std::string Machine71(const std::string& name, const std::string& uuid, const std::string& state) {
  const std::string folder = "C:\\Users\\Jo Example\\VirtualBox VMs\\" + name;
  std::string block = Line61("Name:", name) + Line61("Encryption:", "disabled") + Line61("Groups:", "/") +
                      Line61("Platform Architecture:", "x86") + Line61("Guest OS:", "Windows 10 (64-bit)") +
                      Line61("UUID:", uuid) + Line61("Config file:", folder + "\\" + name + ".vbox") +
                      Line61("Snapshot folder:", folder + "\\Snapshots") + Line61("Log folder:", folder + "\\Logs") +
                      Line61("Hardware UUID:", "00000000-1111-4222-8333-444444444444") +
                      Line61("Memory size:", "4096MB") + Line61("BIOS NVRAM File:", folder + "\\" + name + ".nvram");
  for (int i = 0; i < 30; ++i) block += Line61("Hardware line " + std::to_string(i) + ":", "off");
  block += Line61("State:", state) + "\r\nShared folders:\r\n\r\nName: 'share', Host path: 'C:\\share' (machine mapping), "
           "writable\r\n\r\nSnapshots:\r\n\r\n   Name: 0 (UUID: 5a5a5a5a-0000-4000-8000-000000000000) *\r\n\r\n";
  return block;
}

// A 6.1 machine (no Encryption line; "Memory size" without a colon).
std::string Machine61(const std::string& name, const std::string& uuid, const std::string& state) {
  return Line61("Name:", name) + Line61("Groups:", "/") + Line61("Guest OS:", "Other/Unknown (64-bit)") +
         Line61("UUID:", uuid) + Line61("Config file:", "D:\\vms\\" + name + "\\" + name + ".vbox") +
         Line61("Memory size", "1024MB") + Line61("State:", state) + "\r\n";
}

std::string Machine60(const std::string& name, const std::string& uuid, const std::string& state) {
  return Line60("Name:", name) + Line60("Groups:", "/") + Line60("UUID:", uuid) +
         Line60("Config file:", "D:\\vms\\" + name + ".vbox") + Line60("State:", state) + "\r\n";
}

// An inaccessible machine: no Groups and no State line.
std::string Inaccessible(const std::string& uuid) {
  return Line61("Name:", "<inaccessible!>") + Line61("UUID:", uuid) + Line61("Config file:", "D:\\gone\\gone.vbox") +
         Line61("Access error details:", "") + "\r\n";
}

struct Case {
  const char* name;
  std::string text;
  std::vector<ListedMachine> machines;
};

void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

const Case kCases[] = {
    {"Version71WithSharedFoldersAndSnapshots",
     Machine71("vm0", "11111111-0000-4000-8000-000000000000", std::string("running") + kSince) +
         Machine71("win 10 master", "22222222-0000-4000-8000-000000000000", std::string("powered off") + kSince),
     {{"vm0", "11111111-0000-4000-8000-000000000000", "C:\\Users\\Jo Example\\VirtualBox VMs\\vm0\\vm0.vbox",
       std::string("running") + kSince},
      {"win 10 master", "22222222-0000-4000-8000-000000000000",
       "C:\\Users\\Jo Example\\VirtualBox VMs\\win 10 master\\win 10 master.vbox",
       std::string("powered off") + kSince}}},
    {"Version61", Machine61("vm1", "33333333-0000-4000-8000-000000000000", std::string("saved") + kSince),
     {{"vm1", "33333333-0000-4000-8000-000000000000", "D:\\vms\\vm1\\vm1.vbox", std::string("saved") + kSince}}},
    {"Version60SixteenColumns",
     Machine60("vm2", "44444444-0000-4000-8000-000000000000", std::string("aborted") + kSince),
     {{"vm2", "44444444-0000-4000-8000-000000000000", "D:\\vms\\vm2.vbox", std::string("aborted") + kSince}}},
    // An inaccessible machine between two others: its block has no state, and
    // the next machine's state is not taken for it.
    {"InaccessibleMachineHasNoState",
     Machine61("a", "55555555-0000-4000-8000-000000000000", std::string("paused") + kSince) +
         Inaccessible("66666666-0000-4000-8000-000000000000") +
         Machine61("b", "77777777-0000-4000-8000-000000000000", std::string("running") + kSince),
     {{"a", "55555555-0000-4000-8000-000000000000", "D:\\vms\\a\\a.vbox", std::string("paused") + kSince},
      {"<inaccessible!>", "66666666-0000-4000-8000-000000000000", "D:\\gone\\gone.vbox", ""},
      {"b", "77777777-0000-4000-8000-000000000000", "D:\\vms\\b\\b.vbox", std::string("running") + kSince}}},
    // LF line ends alone, and no line end at the very end.
    {"LineFeedsOnly", "Name: x\nGroups: /\nUUID: 8\nConfig file: D:\\x.vbox\nState: running", {{"x", "8", "D:\\x.vbox", "running"}}},
    // Nothing, an error text, junk: no machine.
    {"Nothing", "", {}},
    {"ErrorText", "VBoxManage.exe: error: Name: nothing\r\n", {}},
    {"Junk", std::string("\x80\x81 Name:\x01\r\n\xff\xfe", 11), {}},
};

class LongListTest : public ::testing::TestWithParam<Case> {};

TEST_P(LongListTest, ReadsEveryMachinesValues) {
  EXPECT_EQ(ParseLongVmList(GetParam().text), GetParam().machines);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LongListTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
