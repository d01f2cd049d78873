#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/standins/standin_fixture.h"

using testing_support::FileExists;
using testing_support::FolderExists;

namespace {

// "<name>" {<uuid>}
const std::regex kListLine("\"(.*)\" \\{([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})\\}");

constexpr char kVbox61[] = "STANDIN_VBOX_VERSION=6.1";
constexpr char kProgress[] = "0%...10%...20%...30%...40%...50%...60%...70%...80%...90%...100%\r\n";

class VBoxManageTest : public StandinTest {
 protected:
  testing_support::ChildResult VBox(const std::string& arguments, const std::vector<std::string>& settings = {}) const {
    return Run("VBoxManage.exe", arguments, settings);
  }

  // A registered master with snapshot 3 (a live one, as VirtualBox 6.1 takes
  // it of a stopped machine), and its clone vm3 in <temp>\c\3 made with the
  // words and spacing Tarnwick sends.
  void SetUp() override {
    ASSERT_EQ(VBox("createvm --name " + Quoted(master_) + " --register").exitCode, 0u);
    ASSERT_EQ(
        VBox("snapshot " + Quoted(master_) + " take 3 --description= --live --uniquename Space,Force", {kVbox61}).exitCode,
        0u);
    const auto cloned = VBox("clonevm " + Quoted(master_) + " --basefolder=" + Quoted(baseFolder_) +
                             "  --name=\"vm3\"   --options=link --options=KeepHwUUIDs  --register --mode=machine "
                             "--snapshot=3");
    ASSERT_EQ(cloned.exitCode, 0u) << cloned.err;
    vm3Uuid_ = ListedMachines().at(1).second;
  }

  // The machines of "list vms", name (ANSI) -> UUID.
  std::vector<std::pair<std::string, std::string>> ListedMachines() const {
    std::vector<std::pair<std::string, std::string>> machines;
    for (const std::string& line : OutputLines(VBox("list vms").out)) {
      std::smatch match;
      EXPECT_TRUE(std::regex_match(line, match, kListLine)) << line;
      if (match.size() == 3) machines.emplace_back(match[1], match[2]);
    }
    return machines;
  }

  // The showvminfo line that starts with `label`, or "".
  std::string InfoLine(const std::string& machine, const std::string& label) const {
    for (const std::string& line : OutputLines(VBox("showvminfo " + machine).out)) {
      if (line.rfind(label, 0) == 0) return line;
    }
    return "";
  }

  // `text` with {master} (quoted), {uuid} (vm3's), {base} (the clones' base folder) filled in.
  std::string Fill(std::string text) const {
    const std::pair<std::string, std::string> fields[] = {
        {"{master}", Quoted(master_)}, {"{uuid}", vm3Uuid_}, {"{base}", Quoted(baseFolder_)}};
    for (const auto& [field, value] : fields) {
      for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size())) {
        text.replace(at, field.size(), value);
      }
    }
    return text;
  }

  const std::string master_ = Ansi(LocalNameUtf8() + " master");
  const std::string baseFolder_ = folder_ / "c\\3";
  const std::string cloneFolder_ = folder_ / "c\\3\\vm3";
  std::string vm3Uuid_;
};

TEST_F(VBoxManageTest, CloneIsRegisteredWithItsSettingsFile) {
  const auto machines = ListedMachines();
  ASSERT_EQ(machines.size(), 2u);
  EXPECT_EQ(machines[0].first, master_);  // printed in the ANSI code page
  EXPECT_EQ(machines[1].first, "vm3");
  EXPECT_NE(machines[0].second, machines[1].second);
  EXPECT_TRUE(FileExists(cloneFolder_ + "\\vm3.vbox"));

  EXPECT_EQ(InfoLine("vm3", "Name:"), "Name:                        vm3");
  EXPECT_EQ(InfoLine("vm3", "UUID:"), "UUID:                        " + machines[1].second);
  EXPECT_EQ(InfoLine("vm3", "Config file:"), "Config file:                 " + cloneFolder_ + "\\vm3.vbox");
  EXPECT_EQ(InfoLine(Quoted(master_), "Name:"), "Name:                        " + master_);

  // The state file keeps names in UTF-8 whatever the code page.
  const std::string state = testing_support::ReadFileBytes(StateFolder() + "\\vboxmanage-state.json");
  EXPECT_NE(state.find(Quoted(LocalNameUtf8() + " master")), std::string::npos);
}

TEST_F(VBoxManageTest, PowerCommandsChangeTheShownState) {
  const std::string uuid = ListedMachines().at(1).second;
  struct Step {
    std::string command;
    const char* state;
  };
  const Step steps[] = {
      {" startvm  " + uuid + "  --type headless", "running"},
      {"controlvm  " + uuid + "  pause", "paused"},
      {"controlvm vm3 resume", "running"},
      {"controlvm  " + uuid + "  reset", "running"},
      {"controlvm vm3 savestate", "saved"},
      {"startvm vm3 --type headless", "running"},
      {"controlvm  " + uuid + " poweroff", "powered off"},
  };
  const std::regex since(" \\(since \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{9}\\)");
  for (const Step& step : steps) {
    const auto result = VBox(step.command);
    ASSERT_EQ(result.exitCode, 0u) << step.command << "\n" << result.err;
    const std::string line = InfoLine("vm3", "State:");
    const std::string expected = std::string("State:                       ") + step.state;
    EXPECT_EQ(line.substr(0, expected.size()), expected) << step.command;
    EXPECT_TRUE(std::regex_match(line.substr(expected.size()), since)) << line;
  }
}

TEST_F(VBoxManageTest, UnregisterWithDeleteRemovesOnlyTheCloneFolder) {
  const std::string uuid = ListedMachines().at(1).second;
  testing_support::WriteFileBytes(baseFolder_ + "\\beside.txt", "not the machine's");

  const auto result = VBox("unregistervm  " + uuid + " --delete");

  ASSERT_EQ(result.exitCode, 0u) << result.err;
  EXPECT_FALSE(FolderExists(cloneFolder_));
  EXPECT_TRUE(FileExists(baseFolder_ + "\\beside.txt"));
  const auto machines = ListedMachines();
  ASSERT_EQ(machines.size(), 1u);
  EXPECT_EQ(machines[0].first, master_);
}

// Error lines: the message, then (for a failed API call) the result code by
// name and number, then where VBoxManage made the call.
void ExpectApiError(const testing_support::ChildResult& result, const std::string& message, const char* code,
                    const std::string& what) {
  const std::vector<std::string> lines = OutputLines(result.err);
  ASSERT_FALSE(lines.empty()) << what;
  EXPECT_EQ(lines[0], "VBoxManage.exe: error: " + message) << what;
  if (!code) {
    EXPECT_EQ(lines.size(), 1u) << what << "\n" << result.err;
    return;
  }
  ASSERT_EQ(lines.size(), 3u) << what << "\n" << result.err;
  const std::regex details(std::string("VBoxManage\\.exe: error: Details: code ") + code +
                           ", component \\w+, interface I\\w+, callee IUnknown");
  EXPECT_TRUE(std::regex_match(lines[1], details)) << what << "\n" << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex("VBoxManage\\.exe: error: Context: \".+\" at line \\d+ of file "
                                                    "VBoxManage\\w+\\.cpp")))
      << what << "\n" << lines[2];
  EXPECT_TRUE(result.err.ends_with("\r\n")) << what;
}

TEST_F(VBoxManageTest, UnknownMachineIsReportedOnStandardError) {
  for (const char* command : {
           "showvminfo nosuch",
           "startvm nosuch --type headless",
           "controlvm nosuch poweroff",
           "unregistervm nosuch --delete",
           "snapshot nosuch take 3 --description= --live --uniquename Space,Force",
           "clonevm nosuch --name=vm4 --register --snapshot=3",
       }) {
    const auto result = VBox(command);
    EXPECT_EQ(result.exitCode, 1u) << command;
    EXPECT_EQ(result.out, "") << command;
    ExpectApiError(result, "Could not find a registered machine named 'nosuch'",
                   "VBOX_E_OBJECT_NOT_FOUND \\(0x80bb0001\\)", command);
  }
}

// What the real tool prints when a command fails. `before` runs first, its
// outcome not checked; {master}, {uuid} and {base} are filled in.
struct FailureRow {
  const char* why;
  std::vector<std::string> settings;
  std::vector<std::string> before;
  std::string command;
  unsigned long exitCode;
  std::string message;  // after "VBoxManage.exe: error: "
  const char* code;     // a regex of "<NAME> (<hex>)"; nullptr: VBoxManage's own message, one line
};

TEST_F(VBoxManageTest, FailuresAreReportedAsTheRealToolReportsThem) {
  const std::string lock = "STANDIN_VBOX_LOCK_AFTER_POWEROFF_MS=600000";
  const FailureRow rows[] = {
      // 7.x (the default) refuses a live snapshot of a stopped machine.
      {"live snapshot on 7.x", {}, {}, "snapshot {master} take 4 --description= --live --uniquename Space,Force", 1,
       "Cannot take a live snapshot of a virtual machine unless it is running.",
       "VBOX_E_INVALID_VM_STATE \\(0x80bb0002\\)"},
      // So does 7.0.
      {"live snapshot on 7.0", {"STANDIN_VBOX_VERSION=7.0.20"}, {}, "snapshot {master} take 4 --live", 1,
       "Cannot take a live snapshot of a virtual machine unless it is running.",
       "VBOX_E_INVALID_VM_STATE \\(0x80bb0002\\)"},
      // ...and the refused snapshot is not there to clone from.
      {"clone from a refused snapshot",
       {},
       {"snapshot {master} take 4 --live"},
       "clonevm {master} --basefolder={base} --name=vm4 --register --snapshot=4",
       1,
       "Could not find a snapshot named '4'",
       "VBOX_E_OBJECT_NOT_FOUND \\(0x80bb0001\\)"},
      // A running machine is locked by its VM process.
      {"start a running machine", {}, {"startvm {uuid} --type headless"}, "startvm vm3 --type headless", 1,
       "The machine 'vm3' is already locked by a session (or being locked or unlocked)",
       "VBOX_E_INVALID_OBJECT_STATE \\(0x80bb0007\\)"},
      {"unregister a running machine", {}, {"startvm {uuid} --type headless"}, "unregistervm {uuid} --delete", 1,
       "Cannot unregister the machine 'vm3' while it is locked", "VBOX_E_INVALID_OBJECT_STATE \\(0x80bb0007\\)"},
      // With the lock setting, it stays locked for a while after poweroff.
      {"unregister right after poweroff",
       {lock},
       {"startvm {uuid} --type headless", "controlvm {uuid} poweroff"},
       "unregistervm {uuid} --delete",
       1,
       "Cannot unregister the machine 'vm3' while it is locked",
       "VBOX_E_INVALID_OBJECT_STATE \\(0x80bb0007\\)"},
      {"start right after poweroff",
       {lock},
       {"startvm {uuid} --type headless", "controlvm {uuid} poweroff"},
       "startvm {uuid} --type headless",
       1,
       "The machine 'vm3' is already locked by a session (or being locked or unlocked)",
       "VBOX_E_INVALID_OBJECT_STATE \\(0x80bb0007\\)"},
      // VBoxManage finds no console itself; the machine as typed.
      {"control a stopped machine", {}, {}, "controlvm {uuid} pause", 1, "", nullptr},
      {"delete a snapshot that is not there", {}, {}, "snapshot {master} delete 9", 1,
       "Could not find a snapshot named '9'", "VBOX_E_OBJECT_NOT_FOUND \\(0x80bb0001\\)"},
      // Bad syntax: exit code 2.
      {"unknown command", {}, {}, "frobvm vm3", 2, "Invalid command 'frobvm'", nullptr},
      // A setting the stand-in does not know fails the run, naming it.
      {"unknown version", {"STANDIN_VBOX_VERSION=seven"}, {}, "list vms", 1,
       "Unknown STANDIN_VBOX_VERSION value 'seven'", nullptr},
  };
  const std::string uuid = ListedMachines().at(1).second;
  for (const FailureRow& row : rows) {
    for (const std::string& before : row.before) VBox(Fill(before), row.settings);
    const auto result = VBox(Fill(row.command), row.settings);
    EXPECT_EQ(result.exitCode, row.exitCode) << row.why;
    EXPECT_EQ(result.out, "") << row.why;
    const std::string message = row.message.empty() ? "Machine '" + uuid + "' is not currently running" : row.message;
    ExpectApiError(result, message, row.code, row.why);
    VBox("controlvm vm3 poweroff");  // for the next row: stopped, and (without the setting) free at once
  }
  // Nothing was taken, made or removed.
  const auto master = VBox("showvminfo " + Quoted(master_)).out;
  EXPECT_EQ(master.find("Name: 4 "), std::string::npos) << master;
  EXPECT_EQ(ListedMachines().size(), 2u);
  EXPECT_FALSE(FolderExists(baseFolder_ + "\\vm4"));
}

// Output of commands that succeed: result lines on standard output, progress
// on standard error. {master}, {uuid} and {base} are filled in.
struct ResultRow {
  const char* why;
  std::vector<std::string> settings;
  std::vector<std::string> before;
  std::string command;
  std::string out;  // a regex
  std::string err;  // exactly
};

TEST_F(VBoxManageTest, ResultsAreReportedAsTheRealToolReportsThem) {
  const std::string uuidPattern = "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}";
  const std::string uuid = ListedMachines().at(1).second;
  const ResultRow rows[] = {
      // 6.1 takes a live snapshot of a stopped machine.
      {"live snapshot on 6.1", {kVbox61}, {}, "snapshot {master} take 5 --description= --live --uniquename Space,Force",
       "Snapshot taken\\. UUID: " + uuidPattern + "\r\n", kProgress},
      // 7.x takes it of a running one.
      {"live snapshot of a running machine on 7.x", {}, {"startvm vm3 --type headless"}, "snapshot vm3 take 6 --live",
       "Snapshot taken\\. UUID: " + uuidPattern + "\r\n", kProgress},
      {"clone", {}, {}, "clonevm {master} --basefolder={base} --name=\"vm 4\" --options=link --register --snapshot=3",
       "Machine has been successfully cloned as \"vm 4\"\r\n", kProgress},
      // The machine as it was typed, here the UUID.
      {"start", {}, {}, "startvm {uuid} --type headless",
       "Waiting for VM \"" + uuid + "\" to power on\\.\\.\\.\r\nVM \"" + uuid +
           "\" has been successfully started\\.\r\n",
       ""},
      {"pause", {}, {"startvm vm3"}, "controlvm {uuid} pause", "", ""},
      {"poweroff", {}, {"startvm vm3"}, "controlvm {uuid} poweroff", "", kProgress},
      // Without the lock setting a machine is free again at once.
      {"unregister right after poweroff", {}, {"startvm vm3", "controlvm vm3 poweroff"}, "unregistervm {uuid} --delete",
       "", kProgress},
      {"delete a snapshot", {}, {}, "snapshot {master} delete 3", "", kProgress},
  };
  for (const ResultRow& row : rows) {
    for (const std::string& before : row.before) VBox(Fill(before), row.settings);
    const auto result = VBox(Fill(row.command), row.settings);
    EXPECT_EQ(result.exitCode, 0u) << row.why << "\n" << result.err;
    EXPECT_TRUE(std::regex_match(result.out, std::regex(row.out))) << row.why << "\n" << result.out;
    EXPECT_EQ(result.err, row.err) << row.why;
    VBox("controlvm vm3 poweroff");  // stopped again for the next row
  }
}

// showvminfo in the layout of each version: where values start, which labels
// there are, and where State comes.
struct LayoutRow {
  const char* version;
  size_t valueColumn;        // 0-based
  const char* memoryLabel;   // "Memory size" has no colon from 6.0.12 to 6.1
  bool encryption;           // 7.0 and later
  bool platform;             // 7.1 and later
};

TEST_F(VBoxManageTest, ShowVmInfoHasTheLayoutOfTheVersionPlayed) {
  const LayoutRow rows[] = {
      {"", 29, "Memory size:", true, true},           // the default: 7.1
      {"7.0", 29, "Memory size:", true, false},       // 7.0: Encryption, no Platform Architecture
      {"6.1", 29, "Memory size ", false, false},      // 6.1: `%-28s ` labels, Memory size without a colon
      {"6.0.12", 29, "Memory size ", false, false},   // the first with the wide labels
      {"6.0.10", 17, "Memory size:", false, false},   // before: 16 columns
  };
  for (const LayoutRow& row : rows) {
    const std::string version = std::string("STANDIN_VBOX_VERSION=") + row.version;
    const std::string out = VBox("showvminfo " + vm3Uuid_, {version}).out;
    const std::vector<std::string> lines = OutputLines(out);
    ASSERT_GT(lines.size(), 40u) << row.version;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), static_cast<std::ptrdiff_t>(lines.size())) << "CR LF ends";
    auto labelled = [&](const std::string& label) {
      return label + std::string(row.valueColumn - label.size(), ' ');
    };
    EXPECT_EQ(lines[0], labelled("Name:") + "vm3") << row.version;
    size_t uuidLine = 0, stateLine = 0, hardwareLine = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == labelled("UUID:") + vm3Uuid_) uuidLine = i;
      if (lines[i].rfind(labelled("Hardware UUID:"), 0) == 0) hardwareLine = i;
      if (lines[i].rfind(labelled("State:") + "powered off (since ", 0) == 0) stateLine = i;
    }
    EXPECT_GT(uuidLine, 0u) << row.version;
    EXPECT_GT(hardwareLine, uuidLine) << row.version;
    // About 35 hardware lines stand between the identities and State, which
    // comes 1 to 2 KB into the output.
    EXPECT_GE(stateLine, hardwareLine + 30) << row.version;
    const size_t stateAt = out.find("\r\nState:");
    EXPECT_GE(stateAt, 900u) << row.version;
    EXPECT_LE(stateAt, 2900u) << row.version;
    EXPECT_NE(out.find("\r\n" + std::string(row.memoryLabel)), std::string::npos) << row.version;
    EXPECT_EQ(out.find("\r\nEncryption:") != std::string::npos, row.encryption) << row.version;
    EXPECT_EQ(out.find("\r\nPlatform Architecture:") != std::string::npos, row.platform) << row.version;
    EXPECT_EQ(out.find("\r\nBIOS NVRAM File:") != std::string::npos, row.encryption) << row.version;
  }
}

TEST_F(VBoxManageTest, LongListIsTheDescriptionOfEveryMachine) {
  ASSERT_EQ(VBox("startvm vm3 --type headless").exitCode, 0u);
  const std::string master = VBox("showvminfo " + Quoted(master_)).out;
  const std::string clone = VBox("showvminfo vm3").out;
  ASSERT_NE(clone.find("running (since "), std::string::npos);
  // The master's snapshot tree, indented, inside its block.
  EXPECT_NE(master.find("\r\n   Name: 3 (UUID: "), std::string::npos) << master;

  for (const char* command : {"list -l vms", "list --long vms"}) {
    const auto listed = VBox(command);
    EXPECT_EQ(listed.exitCode, 0u) << command;
    // Blocks in the order of registration, a blank line after each.
    EXPECT_EQ(listed.out, master + "\r\n" + clone + "\r\n") << command;
  }
  EXPECT_EQ(VBox("list -l runningvms").out, clone + "\r\n");
}

TEST_F(VBoxManageTest, CloneNeedsTheSnapshotAndAFreeDestination) {
  for (const char* options : {
           "--name=vm3 --register --snapshot=3",  // vm3's settings file is there already
           "--name=vm4 --register --snapshot=9",  // no snapshot 9
       }) {
    const auto result = VBox("clonevm " + Quoted(master_) + " --basefolder=" + Quoted(baseFolder_) + " " + options);
    EXPECT_NE(result.exitCode, 0u) << options;
    EXPECT_EQ(result.err.rfind("VBoxManage.exe: error: ", 0), 0u) << result.err;
  }
  EXPECT_FALSE(FolderExists(baseFolder_ + "\\vm4"));
  EXPECT_EQ(ListedMachines().size(), 2u);
}

}  // namespace
