// "Vm_Start_Cloning" against the stand-in vmrun.exe.

#include <windows.h>

#include "tests/cli/cli_fixture.h"

namespace {

using testing_support::FileExists;
using testing_support::FolderExists;
using testing_support::WriteFileBytes;

class VmwareCloneTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    UseStandins();
    // Each clone line names master_, so the master folder and a minimal .vmx must exist before any
    // test clones.
    CreateDirectoryA(ProgramFile("master").c_str(), nullptr);
    WriteFileBytes(master_, "config.version = \"8\"\n");
  }

  // The settings go in through Vm_Clone_Settings with linked clones and no start interval; a
  // failed ASSERT here returns only from this helper.
  void SaveSettings(const std::string& prefix) {
    nlohmann::ordered_json request = {{"func", "Vm_Clone_Settings"}, {"tag", 1}};
    request["data"] = {{"InstallationPath", tool_}, {"MasterPath", master_}, {"StoragePath", storage_},
                       {"CloneType", "linked"},      {"CloneNumber", 3},       {"NamePrefix", prefix},
                       {"StartIntervalTime", 0}};
    ASSERT_EQ(Reply(request.dump())["code"], 200);
  }

  nlohmann::ordered_json Clone(int count) {
    return Reply(R"({"func":"Vm_Start_Cloning","tag":2,"data":{"number":)" + std::to_string(count) + "}}");
  }

  // Both taking and deleting the snapshot use the same name 888, which every clone line also
  // passes as -snapshot.
  std::string SnapshotLine(const std::string& verb) const {
    return tool_ + " -T ws " + verb + " \"" + master_ + "\" 888\n";
  }
  // storage_ ends in a backslash, so for i = 1 the target is "...clones\1\1.vmx" and the name is
  // the prefix plus 1.
  std::string CloneLine(int i, const std::string& nameWord) const {
    const std::string n = std::to_string(i);
    return tool_ + " -T ws clone \"" + master_ + "\" \"" + storage_ + n + "\\" + n + ".vmx\" linked -snapshot=888 " +
           "-cloneName=" + nameWord + "\n";
  }

  const std::string tool_ = StandinTool("vmrun.exe");
  const std::string master_ = ProgramFile("master\\master.vmx");
  const std::string storage_ = ProgramFile("clones\\");
};

// Order matters: any old snapshot 888 is deleted first, then taken, then used by every clone, then
// deleted again once all three are done.
TEST_F(VmwareCloneTest, ThreeClonesRunSixLinesInOrderAndLandOnDisk) {
  SaveSettings("web");
  const auto reply = Clone(3);
  EXPECT_EQ(reply["code"], 200);
  EXPECT_EQ(reply["msg"], "ok");
  EXPECT_EQ(reply["data"]["state"], true);
  EXPECT_EQ(StandinLog(), SnapshotLine("deleteSnapshot") + SnapshotLine("snapshot") + CloneLine(0, "web0") +
                              CloneLine(1, "web1") + CloneLine(2, "web2") + SnapshotLine("deleteSnapshot"));
  for (const char* clone : {"0\\0.vmx", "1\\1.vmx", "2\\2.vmx"}) EXPECT_TRUE(FileExists(storage_ + clone)) << clone;
  // A count of 3 gives clones 0 to 2, so no folder 3 may appear.
  EXPECT_FALSE(FolderExists(storage_ + "3"));
}

TEST_F(VmwareCloneTest, APrefixWithASpaceStaysOneWord) {
  SaveSettings("my web");
  Clone(1);
  // The prefix "my web" must reach vmrun quoted as "my web0", or the space would split it into two
  // arguments.
  EXPECT_NE(StandinLog().find(CloneLine(0, "\"my web0\"")), std::string::npos) << StandinLog();
  EXPECT_TRUE(FileExists(storage_ + "0\\0.vmx"));
}

// A host with Workstation Player only: vmrun refuses every "-T ws" command,
// and the clone command answers with its words for each clone.
TEST_F(VmwareCloneTest, APlayerOnlyHostAnswersWithTheToolsText) {
  SaveSettings("web");
  environment_.push_back("STANDIN_VMWARE_PLAYER_ONLY=1");
  const auto reply = Clone(2);
  EXPECT_EQ(reply["code"], -1);
  EXPECT_EQ(reply["msg"], "No VBox virtual machine registered!");
  EXPECT_EQ(reply["data"]["state"], false);
  const char* text = "Service type VIX_SERVICEPROVIDER_VMWARE_WORKSTATION was specified, but not installed";
  // Each requested clone gets its own outcome carrying the tool's text, although no clone command
  // runs: the log holds only the first deleteSnapshot and the failed snapshot.
  EXPECT_EQ(reply["data"]["outcomes"],
            nlohmann::ordered_json::array({{{"error", text}, {"id", 0}, {"name", "web0"}, {"ok", false}},
                                           {{"error", text}, {"id", 1}, {"name", "web1"}, {"ok", false}}}));
  // No clone is tried without the snapshot, and no snapshot is left to remove.
  EXPECT_EQ(StandinLog(), SnapshotLine("deleteSnapshot") + SnapshotLine("snapshot"));
}

}  // namespace
