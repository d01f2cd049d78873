// "Vm_Start_Cloning" and "cloneVBox" check the settings and the count before
// anything runs. A refusal answers which field and why, runs no tool and
// changes no file of the program folder; input the ANSI code page can carry
// (whichever it is) still clones.

#include <windows.h>

#include <map>

#include "support/handles.h"
#include "support/text_encoding.h"
#include "tests/cli/cli_fixture.h"

namespace {

using Json = nlohmann::ordered_json;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

enum class Hypervisor { kVmware, kVbox };

struct RefusalRow {
  Hypervisor hypervisor;
  // The settings member given `value` (UTF-8; "{folder}" stands for the
  // program folder). member nullptr: no settings file at all; value nullptr:
  // the member is left out.
  const char* member;
  const char* value;
  const char* number;    // the request's `number` as JSON text; nullptr: left out
  unsigned onlyUnder;    // the ANSI code page the row is refused under; 0: both
  const char* field;     // the refusal expected
  const char* reason;
};

constexpr auto kVmware = Hypervisor::kVmware;
constexpr auto kVbox = Hypervisor::kVbox;

// Characters one of the two code pages cannot carry, in UTF-8.
#define CHINESE "\xE5\x85\x8B\xE9\x9A\x86"  // 克隆: 936 only
#define A_MACRON "\xC4\x81"                 // ā: 936 only (1252 would make it "a")
#define N_TILDE "\xC3\xB1"                  // ñ: 1252 only

const RefusalRow kRows[] = {
    // VMware. No settings saved yet: once this ran vmrun with no master and said "ok".
    {kVmware, nullptr, nullptr, "3", 0, "MasterPath", "empty"},
    {kVmware, "MasterPath", "", "3", 0, "MasterPath", "empty"},
    {kVmware, "MasterPath", nullptr, "3", 0, "MasterPath", "empty"},
    {kVmware, "MasterPath", "{folder}ma\"ster.vmx", "3", 0, "MasterPath", "bad_character"},
    {kVmware, "MasterPath", "{folder}master\\m\taster.vmx", "3", 0, "MasterPath", "bad_character"},
    {kVmware, "MasterPath", "{folder}" CHINESE "\\m.vmx", "3", 1252, "MasterPath", "not_in_code_page"},
    {kVmware, "MasterPath", "{folder}" N_TILDE "\\m.vmx", "3", 936, "MasterPath", "not_in_code_page"},
    // A master that is no machine file would have been snapshotted.
    {kVmware, "MasterPath", "{folder}master\\master.vmdk", "3", 0, "MasterPath", "not_vmx"},
    {kVmware, "MasterPath", "{folder}master\\master.vmx.txt", "3", 0, "MasterPath", "not_vmx"},
    {kVmware, "MasterPath", "{folder}master\\absent.vmx", "3", 0, "MasterPath", "not_found"},
    // A folder named like a machine file is not one.
    {kVmware, "MasterPath", "{folder}master\\folder.vmx", "3", 0, "MasterPath", "not_found"},
    {kVmware, "StoragePath", "", "3", 0, "StoragePath", "empty"},
    {kVmware, "StoragePath", "{folder}a\"b\\", "3", 0, "StoragePath", "bad_character"},
    {kVmware, "StoragePath", "{folder}a\nb\\", "3", 0, "StoragePath", "bad_character"},
    {kVmware, "StoragePath", "{folder}" A_MACRON "\\", "3", 1252, "StoragePath", "not_in_code_page"},
    {kVmware, "StoragePath", "{folder}" N_TILDE "\\", "3", 936, "StoragePath", "not_in_code_page"},
    {kVmware, "NamePrefix", "", "3", 0, "NamePrefix", "empty"},
    // Once -cloneName=a"b'c0.
    {kVmware, "NamePrefix", "a\"b'c", "3", 0, "NamePrefix", "bad_character"},
    // Clone names that would be paths.
    {kVmware, "NamePrefix", "a\\b", "3", 0, "NamePrefix", "bad_character"},
    {kVmware, "NamePrefix", "a/b", "3", 0, "NamePrefix", "bad_character"},
    {kVmware, "NamePrefix", "web\x7F", "3", 0, "NamePrefix", "bad_character"},
    {kVmware, "NamePrefix", "web\xC2\x85", "3", 0, "NamePrefix", "bad_character"},  // U+0085, a C1 control
    // Once ???0 under 1252.
    {kVmware, "NamePrefix", CHINESE, "3", 1252, "NamePrefix", "not_in_code_page"},
    {kVmware, "NamePrefix", "a" N_TILDE "o", "3", 936, "NamePrefix", "not_in_code_page"},
    // Counts that once ran no clone or ran unbounded.
    {kVmware, "NamePrefix", "web", "0", 0, "number", "out_of_range"},
    {kVmware, "NamePrefix", "web", "-1", 0, "number", "out_of_range"},
    {kVmware, "NamePrefix", "web", "513", 0, "number", "out_of_range"},
    {kVmware, "NamePrefix", "web", "10000", 0, "number", "out_of_range"},
    {kVmware, "NamePrefix", "web", "4294967297", 0, "number", "out_of_range"},  // 2^32 + 1
    {kVmware, "NamePrefix", "web", "2.5", 0, "number", "out_of_range"},
    {kVmware, "NamePrefix", "web", "\"3 clones\"", 0, "number", "out_of_range"},
    {kVmware, "NamePrefix", "web", "true", 0, "number", "out_of_range"},
    {kVmware, "NamePrefix", "web", nullptr, 0, "number", "out_of_range"},
    // The first field in the order master, storage, prefix, count answers.
    {kVmware, "MasterPath", "", "0", 0, "MasterPath", "empty"},
    {kVmware, "NamePrefix", "a/b", "0", 0, "NamePrefix", "bad_character"},

    // VirtualBox. The master is a machine name.
    {kVbox, "MasterName", "", "3", 0, "MasterName", "empty"},
    {kVbox, "MasterName", nullptr, "3", 0, "MasterName", "empty"},
    {kVbox, "MasterName", "win\"10", "3", 0, "MasterName", "bad_character"},
    {kVbox, "MasterName", "vms\\master", "3", 0, "MasterName", "bad_character"},
    {kVbox, "MasterName", "vms/master", "3", 0, "MasterName", "bad_character"},
    {kVbox, "MasterName", "mas\x01ter", "3", 0, "MasterName", "bad_character"},
    // Files written under another code page (or by hand) keep what this one cannot carry.
    {kVbox, "MasterName", CHINESE, "3", 1252, "MasterName", "not_in_code_page"},
    {kVbox, "MasterName", N_TILDE, "3", 936, "MasterName", "not_in_code_page"},
    {kVbox, "StoragePath", "", "3", 0, "StoragePath", "empty"},
    {kVbox, "StoragePath", "{folder}v\"m", "3", 0, "StoragePath", "bad_character"},
    {kVbox, "StoragePath", "{folder}v\rm", "3", 0, "StoragePath", "bad_character"},
    {kVbox, "StoragePath", "{folder}" CHINESE, "3", 1252, "StoragePath", "not_in_code_page"},
    {kVbox, "NamePrefix", "", "3", 0, "NamePrefix", "empty"},
    {kVbox, "NamePrefix", "v\"m", "3", 0, "NamePrefix", "bad_character"},
    {kVbox, "NamePrefix", "v/m", "3", 0, "NamePrefix", "bad_character"},
    {kVbox, "NamePrefix", A_MACRON, "3", 1252, "NamePrefix", "not_in_code_page"},
    {kVbox, "NamePrefix", N_TILDE, "3", 936, "NamePrefix", "not_in_code_page"},
    {kVbox, "NamePrefix", "vm", "0", 0, "number", "out_of_range"},
    {kVbox, "NamePrefix", "vm", "-1", 0, "number", "out_of_range"},
    {kVbox, "NamePrefix", "vm", "513", 0, "number", "out_of_range"},
    {kVbox, "NamePrefix", "vm", nullptr, 0, "number", "out_of_range"},
    {kVbox, "MasterName", "a/b", "0", 0, "MasterName", "bad_character"},
    {kVbox, "StoragePath", "", "0", 0, "StoragePath", "empty"},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Every file below `folder` (ending in a backslash) with its bytes; folders as "<folder>".
void TakeTree(const std::string& folder, std::map<std::string, std::string>& tree) {
  WIN32_FIND_DATAA found;
  const FindHandle search(FindFirstFileA((folder + "*").c_str(), &found));
  if (!search) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      tree[folder + name + "\\"] = "<folder>";
      TakeTree(folder + name + "\\", tree);
    } else {
      tree[folder + name] = ReadFileBytes(folder + name);
    }
  } while (FindNextFileA(search.Get(), &found));
}

class CloneRefusalTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    UseStandins();
    CreateDirectoryA(ProgramFile("master").c_str(), nullptr);
    CreateDirectoryA(ProgramFile("master\\folder.vmx").c_str(), nullptr);
    WriteFileBytes(master_, "config.version = \"8\"\n");
    WriteFileBytes(ProgramFile("master\\master.vmdk"), "disk");
    WriteFileBytes(ProgramFile("master\\master.vmx.txt"), "notes");
    // Lists a clone run would replace.
    WriteFileBytes(ProgramFile("bootlist.json"), R"({"code":200,"data":[{"id":0}]})");
    WriteFileBytes(ProgramFile("vboxBootlist.json"), R"({"code":200,"data":[{"id":5}]})");
  }

  Json VmwareSettings() const {
    return {{"InstallationPath", StandinTool("vmrun.exe")},
            {"MasterPath", AnsiToUtf8(master_)},
            {"StoragePath", folderUtf8_ + "clones\\"},
            {"BootTask", ""},
            {"CloneTypy", "linked"},
            {"CloneNumber", 3},
            {"NamePrefix", "web"},
            {"StartIntervalTime", 0}};
  }
  Json VboxSettings() const {
    return {{"InstallationPath", StandinTool("VBoxManage.exe")},
            {"MasterName", "master"},
            {"StoragePath", folderUtf8_ + "vbox"},
            {"CloneTypy", "link"},
            {"CloneNumber", 3},
            {"NamePrefix", "vm"},
            {"StartIntervalTime", 0}};
  }

  // The settings file as the settings commands write it (their strings
  // unchanged), with the row's member changed or left out.
  void WriteSettings(const RefusalRow& row) const {
    const bool vmware = row.hypervisor == kVmware;
    const std::string fileName = vmware ? "VMwarePrefs.json" : "VBoxPrefs.json";
    DeleteFileA(ProgramFile("VMwarePrefs.json").c_str());
    DeleteFileA(ProgramFile("VBoxPrefs.json").c_str());
    if (!row.member) return;
    Json prefs = vmware ? VmwareSettings() : VboxSettings();
    if (row.value) {
      prefs[row.member] = Replace(row.value, "{folder}", folderUtf8_);
    } else {
      prefs.erase(row.member);
    }
    WriteFileBytes(ProgramFile(fileName), Json{{"Prefs", Json::array({prefs})}}.dump());
  }

  static std::string Request(const RefusalRow& row) {
    const std::string func = row.hypervisor == kVmware ? "Vm_Start_Cloning" : "cloneVBox";
    const std::string number = row.number ? std::string(R"("number":)") + row.number : "";
    return R"({"func":")" + func + R"(","tag":6,"data":{)" + number + "}}";
  }

  std::map<std::string, std::string> Tree() const {
    std::map<std::string, std::string> tree;
    TakeTree(folder_.path(), tree);
    return tree;
  }

  const std::string master_ = ProgramFile("master\\master.vmx");
  const std::string folderUtf8_ = AnsiToUtf8(folder_.path());
};

TEST_F(CloneRefusalTest, EachFieldIsRefusedForEachReasonWithNothingRunOrChanged) {
  const unsigned codePage = GetACP();
  for (const RefusalRow& row : kRows) {
    if (row.onlyUnder != 0 && row.onlyUnder != codePage) continue;
    const std::string request = Request(row);
    SCOPED_TRACE(std::string(row.member ? row.member : "(no settings)") + " = " +
                 (row.value ? row.value : "(left out)") + ", " + request);
    WriteSettings(row);
    const auto before = Tree();

    const Json reply = Reply(request);
    EXPECT_EQ(reply["code"], -1);
    Json expected = row.hypervisor == kVmware ? Json{{"state", false}} : Json{{"RsultseLectlist", -1}};
    expected["invalid"] = {{"field", row.field}, {"reason", row.reason}};
    // The reply lists members by name; the page reads them by name.
    EXPECT_EQ(nlohmann::json(reply["data"]), nlohmann::json(expected)) << reply["data"];
    // The sentence names the field.
    EXPECT_NE(reply["msg"].get<std::string>().find(std::string("(") + row.field + ")"), std::string::npos)
        << reply["msg"];
    EXPECT_EQ(StandinLog(), "");
    EXPECT_TRUE(Tree() == before) << "a file of the program folder changed";
  }
}

// What the code page can carry clones: Chinese under 936, Latin-1 under 1252;
// a master file's extension in capitals is still ".vmx".
TEST_F(CloneRefusalTest, NamesTheCodePageCarriesAreCloned) {
  const std::string local = GetACP() == 936 ? CHINESE : "a" N_TILDE "o";
  const std::string capitalMaster = ProgramFile("master\\Capital.VMX");
  WriteFileBytes(capitalMaster, "config.version = \"8\"\n");
  Json vmware = VmwareSettings();
  vmware["MasterPath"] = AnsiToUtf8(capitalMaster);
  vmware["NamePrefix"] = local;
  WriteFileBytes(ProgramFile("VMwarePrefs.json"), Json{{"Prefs", Json::array({vmware})}}.dump());
  const Json cloned = Reply(R"({"func":"Vm_Start_Cloning","tag":1,"data":{"number":1}})");
  EXPECT_EQ(cloned["code"], 200) << cloned.dump();
  EXPECT_EQ(cloned["data"]["state"], true);
  EXPECT_EQ(cloned["data"]["outcomes"], (Json::array({{{"error", ""}, {"id", 0}, {"name", local + "0"}, {"ok", true}}})));
  EXPECT_NE(StandinLog().find(" -cloneName=" + Utf8ToAnsi(local) + "0\n"), std::string::npos) << StandinLog();

  DeleteFileA(ProgramFile("standin.log").c_str());
  ASSERT_EQ(testing_support::RunChild(StandinTool("VBoxManage.exe") + " createvm --name \"" + Utf8ToAnsi(local) +
                                          "\" --register",
                                      "", {"STANDIN_STATE=" + ProgramFile("standin-state")})
                .exitCode,
            0u);
  Json vbox = VboxSettings();
  vbox["MasterName"] = local;
  vbox["NamePrefix"] = local;
  WriteFileBytes(ProgramFile("VBoxPrefs.json"), Json{{"Prefs", Json::array({vbox})}}.dump());
  const Json vboxCloned = Reply(R"({"func":"cloneVBox","tag":1,"data":{"number":1}})");
  EXPECT_EQ(vboxCloned["code"], 200) << vboxCloned.dump();
  EXPECT_EQ(vboxCloned["data"]["RsultseLectlist"], 0);
  EXPECT_EQ(vboxCloned["data"]["outcomes"],
            (Json::array({{{"error", ""}, {"id", 0}, {"name", local + "0"}, {"ok", true}}})));
  EXPECT_NE(StandinLog().find(" --name=\"" + Utf8ToAnsi(local) + "0\" "), std::string::npos) << StandinLog();
}

}  // namespace
