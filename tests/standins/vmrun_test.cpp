#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/standins/standin_fixture.h"

using testing_support::FileExists;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// vmrun's exit code for every failure: -1.
constexpr unsigned long kVmrunFailed = 0xFFFFFFFFul;

class VmrunTest : public StandinTest {
 protected:
  testing_support::ChildResult Vmrun(const std::string& arguments, const std::vector<std::string>& settings = {}) const {
    return Run("vmrun.exe", arguments, settings);
  }

  // A master machine: any .vmx file.
  std::string MakeMachine(const std::string& name) const {
    const std::string path = folder_ / (name + ".vmx");
    WriteFileBytes(path, "config.version = \"8\"\r\n");
    return path;
  }
};

// Where Workstation keeps its library, for the user running the test.
std::string InventoryFile() {
  char user[256] = {};
  DWORD length = sizeof(user);
  GetUserNameA(user, &length);
  return std::string("C:\\Users\\") + user + "\\AppData\\Roaming\\VMware\\inventory.vmls";
}

// The inventory's value for `key` in the block whose config is `vmx` (UTF-8).
std::string InventoryValue(const std::string& vmx, const std::string& key) {
  const std::string text = ReadFileBytes(InventoryFile());
  const std::string configLine = ".config = \"" + vmx + "\"";
  const size_t config = text.find(configLine);
  if (config == std::string::npos) return "<no block>";
  const size_t lineStart = text.rfind('\n', config) + 1;  // npos + 1 == 0 for the first line
  const std::string prefix = text.substr(lineStart, config - lineStart) + "." + key + " = \"";
  const size_t at = text.find(prefix, config);
  if (at == std::string::npos) return "<no " + key + ">";
  const size_t start = at + prefix.size();
  return text.substr(start, text.find('"', start) - start);
}

// Read as blank-separated words, the state word 24 words after the quoted path.
std::string StateTokenAfterPath(const std::string& vmx) {
  std::istringstream words(ReadFileBytes(InventoryFile()));
  std::vector<std::string> tokens;
  for (std::string word; words >> word;) tokens.push_back(word);
  for (size_t i = 0; i + 24 < tokens.size(); ++i) {
    if (tokens[i] == "\"" + vmx + "\"") return tokens[i + 24];
  }
  return "<no path>";
}

// The inventory as it was before the test, put back when the object goes
// (every test program of this user shares the file).
class KeptInventory {
 public:
  KeptInventory() : existed_(FileExists(InventoryFile())), bytes_(ReadFileBytes(InventoryFile())) {}
  ~KeptInventory() {
    if (existed_) {
      WriteFileBytes(InventoryFile(), bytes_);
    } else {
      DeleteFileA(InventoryFile().c_str());
    }
  }
  KeptInventory(const KeptInventory&) = delete;
  KeptInventory& operator=(const KeptInventory&) = delete;

 private:
  bool existed_;
  std::string bytes_;
};

// The keys of the block whose config is `vmx`, in the file's order.
std::vector<std::string> InventoryKeys(const std::string& vmx) {
  const std::string text = ReadFileBytes(InventoryFile());
  const size_t config = text.find(".config = \"" + vmx + "\"");
  if (config == std::string::npos) return {};
  const size_t lineStart = text.rfind('\n', config) + 1;
  const std::string prefix = text.substr(lineStart, config - lineStart) + ".";
  std::vector<std::string> keys;
  for (const std::string& line : OutputLines(text)) {
    if (line.rfind(prefix, 0) == 0) keys.push_back(line.substr(prefix.size(), line.find(' ') - prefix.size()));
  }
  return keys;
}

TEST_F(VmrunTest, SnapshotAndCloneMakeTheCloneAndItsInventoryBlock) {
  const std::string master = MakeMachine("master");
  const std::string clone = folder_ / "c\\2\\2.vmx";
  const std::string cloneName = Ansi(LocalNameUtf8() + " 2");

  EXPECT_NE(Vmrun("-T ws deleteSnapshot " + Quoted(master) + " 888").exitCode, 0u);  // none yet
  EXPECT_EQ(Vmrun("-T ws snapshot " + Quoted(master) + " 888").exitCode, 0u);
  const auto cloned = Vmrun("-T ws clone " + Quoted(master) + " " + Quoted(clone) +
                            " linked -snapshot=888 -cloneName=" + Quoted(cloneName));

  ASSERT_EQ(cloned.exitCode, 0u) << cloned.err;
  EXPECT_TRUE(FileExists(clone));
  EXPECT_EQ(InventoryValue(clone, "DisplayName"), LocalNameUtf8() + " 2");  // the file is UTF-8
  EXPECT_EQ(InventoryValue(clone, "IsClone"), "TRUE");
  EXPECT_EQ(InventoryValue(clone, "State"), "normal");
  EXPECT_EQ(InventoryValue(master, "IsClone"), "FALSE");
  // Workstation's order of lines, after the encoding line.
  EXPECT_EQ(ReadFileBytes(InventoryFile()).rfind(".encoding = \"UTF-8\"\r\n", 0), 0u);
  EXPECT_EQ(InventoryKeys(clone), (std::vector<std::string>{"config", "DisplayName", "ParentID", "ItemID", "SeqID",
                                                            "IsFavorite", "IsClone", "CfgVersion", "State", "UUID",
                                                            "IsCfgPathNormalized"}));
  // A `"` in a value is written |22.
  const std::string quoted = folder_ / "c\\3\\3.vmx";
  ASSERT_EQ(Vmrun("-T ws clone " + Quoted(master) + " " + Quoted(quoted) +
                  " full -snapshot=888 \"-cloneName=web \\\"3\\\"\"")
                .exitCode,
            0u);
  EXPECT_EQ(InventoryValue(quoted, "DisplayName"), "web |223|22");
}

TEST_F(VmrunTest, ListShowsPoweredOnMachinesAsTheyWereStarted) {
  const std::string paused = MakeMachine("paused");
  const std::string stopped = MakeMachine("stopped");
  const std::string spelled = MakeMachine("spelled");
  const std::string spelledOtherwise = folder_ / "SPELLED.VMX";  // the same file

  for (const std::string& arguments : {
           "-T ws  start  " + paused + "  gui",  // extra blanks, as the real tool allows
           "-T ws pause " + paused,
           "-T ws start " + Quoted(stopped) + " nogui",
           "-T ws stop " + Quoted(stopped) + " hard",
           "-T ws snapshot " + spelled + " before",  // first met under its own spelling
           "-T ws start " + spelledOtherwise,
       }) {
    const auto result = Vmrun(arguments);
    EXPECT_EQ(result.exitCode, 0u) << arguments << "\n" << result.err;
  }

  const auto listed = Vmrun("list");
  EXPECT_EQ(listed.exitCode, 0u);
  EXPECT_EQ(listed.out, "Total running VMs: 2\r\n" + paused + "\r\n" + spelledOtherwise + "\r\n");
}

TEST_F(VmrunTest, InventoryStateFollowsSuspendAndPause) {
  const std::string vmx = MakeMachine("web");
  struct Step {
    std::string command;
    const char* state;  // the word 24 words after the quoted path
  };
  const Step steps[] = {
      {"start", "\"normal\""},    // running
      {"suspend", "\"paused\""},  // suspended reads as paused
      {"start", "\"normal\""},    // resumed from suspension
      {"pause", "\"paused\""},   {"unpause", "\"normal\""}, {"stop", "\"normal\""},
  };
  for (const Step& step : steps) {
    const auto result = Vmrun("-T ws " + step.command + " " + Quoted(vmx));
    ASSERT_EQ(result.exitCode, 0u) << step.command << "\n" << result.err;
    EXPECT_EQ(StateTokenAfterPath(vmx), step.state) << "after " << step.command;
  }
}

TEST_F(VmrunTest, CloneIsRefusedWithoutItsInputsOrOntoAnExistingMachine) {
  const std::string master = MakeMachine("master");
  ASSERT_EQ(Vmrun("-T ws snapshot " + Quoted(master) + " 888").exitCode, 0u);
  const std::string existing = MakeMachine("existing");
  struct Case {
    std::string source;
    std::string destination;
    std::string snapshot;
  };
  const Case cases[] = {
      {master, existing, "888"},                               // destination already there
      {folder_ / "missing.vmx", folder_ / "a\\a.vmx", "888"},  // no such master
      {master, folder_ / "b\\b.vmx", "999"},                   // no such snapshot
  };
  for (const Case& c : cases) {
    const auto result = Vmrun("-T ws clone " + Quoted(c.source) + " " + Quoted(c.destination) +
                              " linked -snapshot=" + c.snapshot + " -cloneName=x");
    EXPECT_EQ(result.exitCode, kVmrunFailed) << c.destination;
    EXPECT_EQ(result.out.rfind("Error: ", 0), 0u) << result.out;
    EXPECT_TRUE(result.out.ends_with("\r\n")) << result.out;
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(ReadFileBytes(existing), "config.version = \"8\"\r\n");
  EXPECT_FALSE(testing_support::FolderExists(folder_ / "a"));
  EXPECT_FALSE(testing_support::FolderExists(folder_ / "b"));
}

// Failures: `Error: <text>` on standard output (after `Unable to connect to
// host.` when there is no Workstation), nothing on standard error, exit code -1,
// and the machines as they were. {vmx} is a stopped machine with snapshot 888.
struct FailureRow {
  const char* why;
  std::vector<std::string> settings;
  std::string arguments;
  std::string out;
};

TEST_F(VmrunTest, FailuresAreReportedAsTheRealToolReportsThem) {
  const std::string vmx = MakeMachine("web");
  ASSERT_EQ(Vmrun("-T ws snapshot " + Quoted(vmx) + " 888").exitCode, 0u);
  const std::string missing = folder_ / "missing\\missing.vmx";
  const std::string notInstalled =
      "Unable to connect to host.\r\n"
      "Error: Service type VIX_SERVICEPROVIDER_VMWARE_WORKSTATION was specified, but not installed\r\n";
  const FailureRow rows[] = {
      {"no such machine", {}, "-T ws start " + Quoted(missing),
       "Error: Cannot open VM: " + missing + ", The virtual machine cannot be found\r\n"},
      {"stop a stopped machine", {}, "-T ws stop " + Quoted(vmx) + " soft",
       "Error: The virtual machine is not powered on: " + vmx + "\r\n"},
      {"a snapshot name taken", {}, "-T ws snapshot " + Quoted(vmx) + " 888",
       "Error: A snapshot with the name already exists\r\n"},
      // Workstation Player only: no -T ws command gets anywhere.
      {"player only: start", {"STANDIN_VMWARE_PLAYER_ONLY=1"}, "-T ws start " + Quoted(vmx) + " gui", notInstalled},
      {"player only: clone", {"STANDIN_VMWARE_PLAYER_ONLY=1"},
       "-T ws clone " + Quoted(vmx) + " " + Quoted(folder_ / "c\\1\\1.vmx") + " linked -snapshot=888 -cloneName=1",
       notInstalled},
      // Player itself has no snapshots or clones.
      {"-T player snapshot", {}, "-T player snapshot " + Quoted(vmx) + " 999",
       "Error: The operation is not supported\r\n"},
      {"-T player clone", {},
       "-T player clone " + Quoted(vmx) + " " + Quoted(folder_ / "c\\1\\1.vmx") + " full -snapshot=888",
       "Error: The operation is not supported\r\n"},
      // A setting the stand-in does not know fails the run, naming it.
      {"unknown setting value", {"STANDIN_VMWARE_PLAYER_ONLY=yes"}, "list",
       "Error: Unknown STANDIN_VMWARE_PLAYER_ONLY value 'yes'\r\n"},
  };
  for (const FailureRow& row : rows) {
    const auto result = Vmrun(row.arguments, row.settings);
    EXPECT_EQ(result.exitCode, kVmrunFailed) << row.why;
    EXPECT_EQ(result.out, row.out) << row.why;
    EXPECT_EQ(result.err, "") << row.why;
  }
  EXPECT_EQ(Vmrun("list").out, "Total running VMs: 0\r\n");
  EXPECT_FALSE(testing_support::FolderExists(folder_ / "c"));
  // Under Player, what Player can do still works.
  EXPECT_EQ(Vmrun("-T player start " + Quoted(vmx), {"STANDIN_VMWARE_PLAYER_ONLY=1"}).exitCode, 0u);
  EXPECT_EQ(Vmrun("list").out, "Total running VMs: 1\r\n" + vmx + "\r\n");
}

// The path as the Workstation window spells it: drive letter in upper case,
// the folders' letters in the other case, `/` between the parts.
std::string GuiSpelled(const std::string& path) {
  std::string spelled = path;
  const size_t fileName = spelled.rfind('\\');
  for (size_t i = 0; i < fileName; ++i) {
    char& c = spelled[i];
    if (c == '\\') {
      c = '/';
    } else if (i == 0) {
      c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    } else if (isupper(static_cast<unsigned char>(c))) {
      c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    } else if (islower(static_cast<unsigned char>(c))) {
      c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
  }
  return spelled;
}

TEST_F(VmrunTest, MachineStartedFromTheWindowIsListedInTheWindowsSpelling) {
  const std::string fromGui = MakeMachine("Gui Machine");
  const std::string byVmrun = MakeMachine("cli");
  ASSERT_EQ(Vmrun("-T ws start " + Quoted(fromGui) + " gui", {"STANDIN_VMRUN_START_FROM_GUI=1"}).exitCode, 0u);
  ASSERT_EQ(Vmrun("-T ws start " + Quoted(byVmrun) + " nogui").exitCode, 0u);

  const std::string spelled = GuiSpelled(fromGui);
  ASSERT_NE(spelled, fromGui);
  EXPECT_EQ(Vmrun("list").out, "Total running VMs: 2\r\n" + spelled + "\r\n" + byVmrun + "\r\n");
  // Still the same machine to vmrun, whichever spelling.
  EXPECT_EQ(Vmrun("-T ws stop " + Quoted(fromGui) + " hard").exitCode, 0u);
  EXPECT_EQ(Vmrun("list").out, "Total running VMs: 1\r\n" + byVmrun + "\r\n");
}

TEST_F(VmrunTest, InventoryKeepsEntriesTheStandinDidNotMake) {
  KeptInventory kept;
  const std::string web = MakeMachine("web");
  const std::string spaced = MakeMachine("Windows 10 x64");
  // Written by Workstation: a folder, an empty slot, a machine whose files are
  // gone, another with blanks and quotes, an index section, and an entry for
  // `spaced` with Workstation's own display name.
  const std::string foreign = "vmlist1.config = \"folder1\"\r\n"
                              "vmlist1.Type = \"2\"\r\n"
                              "vmlist1.DisplayName = \"My Machines\"\r\n"
                              "vmlist1.ParentID = \"0\"\r\n"
                              "vmlist1.ItemID = \"1\"\r\n"
                              "vmlist1.SeqID = \"0\"\r\n"
                              "vmlist1.IsFavorite = \"FALSE\"\r\n"
                              "vmlist1.UUID = \"folder:52 b1 0c 2f 1a 4d 8e 77-00 11 22 33 44 55 66 77\"\r\n"
                              "vmlist1.Expanded = \"TRUE\"\r\n"
                              "vmlist2.config = \"\"\r\n"
                              "vmlist3.config = \"D:\\Virtual Machines\\Gone |22x|22\\Gone.vmx\"\r\n"
                              "vmlist3.DisplayName = \"Gone |22x|22\"\r\n"
                              "vmlist3.ParentID = \"folder1\"\r\n"
                              "vmlist3.State = \"broken\"\r\n"
                              "index0.field0.name = \"guest\"\r\n"
                              "vmlist4.config = \"" + spaced + "\"\r\n"
                              "vmlist4.DisplayName = \"Windows 10 x64\"\r\n"
                              "vmlist4.ParentID = \"0\"\r\n"
                              "vmlist4.ItemID = \"4\"\r\n"
                              "vmlist4.SeqID = \"3\"\r\n"
                              "vmlist4.IsFavorite = \"FALSE\"\r\n"
                              "vmlist4.IsClone = \"FALSE\"\r\n"
                              "vmlist4.CfgVersion = \"8\"\r\n"
                              "vmlist4.State = \"normal\"\r\n"
                              "vmlist4.UUID = \"56 4d 00 00 00 00 00 01-00 00 00 00 00 00 00 02\"\r\n"
                              "vmlist4.IsCfgPathNormalized = \"TRUE\"\r\n";
  WriteFileBytes(InventoryFile(), ".encoding = \"UTF-8\"\r\n" + foreign);

  for (const std::string& arguments : {"-T ws start " + Quoted(web), "-T ws start " + Quoted(spaced),
                                       "-T ws suspend " + Quoted(web), "-T ws pause " + Quoted(spaced)}) {
    ASSERT_EQ(Vmrun(arguments).exitCode, 0u) << arguments;
  }

  // Everything written before is still there, in place; only the State of
  // `spaced` follows the machine. The stand-in's own block comes after.
  std::string expected = foreign;
  const std::string normal = "vmlist4.State = \"normal\"";
  expected.replace(expected.find(normal), normal.size(), "vmlist4.State = \"paused\"");
  const std::string text = ReadFileBytes(InventoryFile());
  const std::string head = ".encoding = \"UTF-8\"\r\n" + expected + "vmlist5.config = \"" + web + "\"\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head) << text;
  EXPECT_EQ(InventoryValue(web, "State"), "paused");
  EXPECT_EQ(StateTokenAfterPath(web), "\"paused\"");  // 24 words on in the stand-in's own block

  // Stopped: the stand-in's block stays, the others too.
  ASSERT_EQ(Vmrun("-T ws stop " + Quoted(spaced) + " hard").exitCode, 0u);
  EXPECT_EQ(InventoryValue(spaced, "State"), "normal");
  EXPECT_NE(ReadFileBytes(InventoryFile()).find("vmlist2.config = \"\"\r\nvmlist3.config"), std::string::npos);
}

TEST_F(VmrunTest, LogHoldsEachCommandLineByteForByte) {
  const std::string vmx = MakeMachine(Ansi(LocalNameUtf8()));
  const std::string first = "-T ws   start  " + Quoted(vmx) + "   nogui";
  const std::string second = "list";

  Vmrun(first);
  Vmrun(second);

  EXPECT_EQ(LogBytes(), CommandLine("vmrun.exe", first) + "\n" + CommandLine("vmrun.exe", second) + "\n");
}

}  // namespace
